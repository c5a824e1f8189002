/*
 * Checks the parts around the drive screen one at a time: size texts, log cards, the log screen,
 * the screen state, the name dialog and the preview page. Each test gets a new KScreenTestEnv,
 * whose local server answers from a script and keeps the requests it received. Tests that load
 * register their handler first, place the screen, wait for a visible result and then compare the
 * recorded queries. Pure functions are fed JSON literals through the same parsing calls as page
 * data, so odd types and absent fields are covered too. Dialogs and pages that wait for the user
 * run as detached coroutines while the test acts on their widgets.
 */
#include "core/json_read.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "desktop/file_drop.h"
#include "screens/pages/drive_log_screen.h"
#include "screens/pages/drive_name_dialog.h"
#include "screens/pages/drive_preview_page.h"
#include "screens/pages/drive_state.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/record_list.h"
#include "url_recorder.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

const QString kDrive = QStringLiteral("/api/mobile/brisel/v1/drive_page.php");

// The parse result is dereferenced without a check, so this suits literals known to be well-formed
// JSON with an object at the top.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// A label table as the drive's page reads its `labels`.
area::pages::DriveLabels textsOf(const QByteArray &json)
{
    // textMap takes a pointer, so the parsed value needs a named local that lives until the call
    // has returned.
    const kjson::Value labels = *kjson::parse(json);
    return kjson::textMap(&labels);
}

using area::pages::DriveLogFile;

/// A file of the filing log as its page reads it.
DriveLogFile fileOf(const kjson::Object &file)
{
    return area::pages::DriveLogPage::fileFromJson(file);
}

// The table is built on the first call and shared by the tests after it, so the reference stays
// valid for the whole run. Keys carry the full `velmar_drive_` prefix, while driveLabel is asked
// for the short form such as `kpi_filed`.
const area::pages::DriveLabels &labels()
{
    static const area::pages::DriveLabels kLabels =
        textsOf(R"({"velmar_drive_reason_dup":"Duplicate",
        "velmar_drive_kpi_filed":"Filed","velmar_drive_log_links":"Links",
        "velmar_drive_st_linked":"Linked","velmar_drive_by_human":"By a person",
        "velmar_drive_by_ai":"By the assistant","velmar_drive_files":"files",
        "velmar_drive_log_title":"Filing log"})");
    return kLabels;
}

// Keeps the chips in row order, so comparing the result with a list checks their sequence as well
// as their texts.
QStringList chipTexts(const KRecordRowData &row)
{
    QStringList out;
    for (const KMetaChipData &chip : row.chips)
        out.append(chip.label);
    return out;
}

// Draws a real one-page document in memory, so the PDF viewer gets bytes it can open without a
// file on disk.
QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration.
        // The document is completed at that point, so returning the bytes from inside the block
        // would hand out an unfinished PDF.
        QPdfWriter writer(&out);
        QPainter painter(&writer);
        painter.drawText(60, 120, QStringLiteral("scan"));
    }
    return bytes;
}

/// A PNG header (signature and IHDR) that claims `width` × `height` pixels and holds no data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
    // Writes each number as four bytes, highest first, as PNG requires. For example 60000 is
    // 0xEA60 and becomes 00 00 EA 60.
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((v >> shift) & 0xFF));
    bytes.append(QByteArray::fromHex("0806000000"));
    // The chunk's CRC-32 over its type and data, so that only the size is wrong.
    quint32 crc = 0xFFFFFFFFu;
    // Skipping 12 bytes leaves out the 8-byte signature and the 4-byte chunk length, which a PNG
    // checksum does not cover.
    for (const char c : bytes.mid(12)) {
        crc ^= quint8(c);
        // Handles one bit per turn without a branch: `0u - (crc & 1u)` is all ones when the low
        // bit is set and zero otherwise, so the polynomial is mixed in just for set bits.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // CRC-32 starts from all ones and ends with an inversion; a decoder would reject the chunk if
    // either step were left out.
    crc ^= 0xFFFFFFFFu;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((crc >> shift) & 0xFF));
    return bytes;
}

} // namespace

/// The company drive's pieces: size texts, filing-log cards, the log screen's folders and
/// loads, the name dialog and the preview page.
class TestDrivePieces : public QObject {
    Q_OBJECT
private:
    // Made anew by init() and dropped by cleanup(), which Qt Test runs around each test function
    // and around each data row, so no request or overlay carries over.
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 760)); }
    void cleanup() { m_env.reset(); }

    // Each value is raw JSON, so the quotes matter: `"2048"` is a text and 1536 a number. Zero,
    // empty, null, negative and fractional values give the dash. Units change at 1024, so 1023
    // stays in bytes while 1536 / 1024 gives 1.5 KB.
    void storageText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QByteArray("0") << QStringLiteral("—");
        QTest::newRow("empty") << QByteArray("\"\"") << QStringLiteral("—");
        QTest::newRow("null") << QByteArray("null") << QStringLiteral("—");
        QTest::newRow("decimal text") << QByteArray("\"12.5\"") << QStringLiteral("—");
        QTest::newRow("negative") << QByteArray("-5") << QStringLiteral("—");
        QTest::newRow("1536") << QByteArray("1536") << QStringLiteral("1.5 KB");
        QTest::newRow("1024") << QByteArray("1024") << QStringLiteral("1.0 KB");
        QTest::newRow("1023") << QByteArray("1023") << QStringLiteral("1023 B");
        QTest::newRow("text 2048") << QByteArray("\"2048\"") << QStringLiteral("2.0 KB");
    }
    // A null pointer stands for an absent field and must give the same dash as a JSON null.
    void storageText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        const kjson::Value parsed = *kjson::parse(value);
        QCOMPARE(driveStorageText(&parsed), text);
        QCOMPARE(driveStorageText(nullptr), QStringLiteral("—"));
    }

    // Expected chips come in a fixed order: document class, then status or reason, then the change
    // in size. A part without data is left out instead of leaving an empty chip.
    void fileRowChips_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("chips");
        // 1000000 / 1024 is 976.6 and 250000 / 1024 is 244.1; a quarter of the bytes remains,
        // hence -75%. The subtitle joins the folder and the final name with a slash.
        QTest::newRow("shrunk") << QByteArray(R"({"original_name":"a.pdf","dest_rel_path":"a/b",
            "final_name":"c.pdf","status":"filed","ai_doc_class":"invoice",
            "original_bytes":1000000,"stored_bytes":250000})")
                                << "a/b/c.pdf"
                                << QStringList{"invoice", "Filed", "976.6 KB → 244.1 KB (-75%)"};
        // A file that grew shows both sizes but no percentage. The empty final name must not leave
        // a slash behind the folder.
        QTest::newRow("stored larger") << QByteArray(R"({"dest_rel_path":"a/b","final_name":"",
            "status":"filed","original_bytes":1000,"stored_bytes":2000})")
                                       << "a/b" << QStringList{"Filed", "1000 B → 2.0 KB"};
        // A stored size of zero is still a size here, so it reads "0 B" with -100% and the chip
        // stays.
        QTest::newRow("stored nothing") << QByteArray(R"({"status":"filed",
            "original_bytes":1000000,"stored_bytes":0})")
                                        << "" << QStringList{"Filed", "976.6 KB → 0 B (-100%)"};
        // A file in this status shows its reason in place of the status, looked up as
        // `velmar_drive_reason_dup`. An original size of 0 gives no size chip.
        QTest::newRow("review dup") << QByteArray(R"({"status":"needs_review",
            "review_reason":"dup","original_bytes":0})")
                                    << "" << QStringList{"Duplicate"};
        // A reason without a label appears as its raw code. With no folder, the final name alone
        // makes the subtitle.
        QTest::newRow("review unknown") << QByteArray(R"({"status":"needs_review",
            "review_reason":"zzz","final_name":"x.pdf"})")
                                        << "x.pdf" << QStringList{"zzz"};
        // A number sent as text counts, so "2048" gives 2.0 KB, while a text that is no number
        // counts as 0 and therefore shows -100%.
        QTest::newRow("sizes as text") << QByteArray(R"({"status":"filed",
            "original_bytes":"2048","stored_bytes":"x"})")
                                       << "" << QStringList{"Filed", "2.0 KB → 0 B (-100%)"};
    }
    // Runs a row through the page's own file parser before building the card row, so parsing and
    // display are checked together. The leading icon must be present for all of these files,
    // including those without a name.
    void fileRowChips()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, chips);
        const KRecordRowData row = DriveFileCard::fileRow(fileOf(obj(file)), labels());
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(chipTexts(row), chips);
        QVERIFY(!row.leadingIcon.isNull());
    }

    // With an empty label table the "filed" status gives no chip, unlike an unknown reason code,
    // which is shown raw. The title keeps its angle brackets unchanged, so nothing is escaped or
    // stripped on the way.
    void noFiledLabelNoStatusChip()
    {
        const KRecordRowData row = DriveFileCard::fileRow(
            fileOf(obj(R"({"original_name":"a <b>.pdf","status":"filed","ai_doc_class":"x"})")),
            area::pages::DriveLabels());
        QCOMPARE(chipTexts(row), QStringList{QStringLiteral("x")});
        QCOMPARE(row.title, QStringLiteral("a <b>.pdf"));
    }

    // Checks the link rows as plain data first, then the card that shows them behind a toggle.
    void linksShowCollapsed()
    {
        // The second link lacks things on purpose of the fallbacks: its empty label gives way to
        // the tool name, its missing id leaves the type alone instead of "client #42", and its
        // unknown status and odd date pass through unchanged.
        const DriveLogFile file = fileOf(obj(R"({"original_name":"a.pdf","links":[
            {"target_label":"Acme","tool_name":"t","target_type":"client","target_id":42,
             "status":"linked","decided_by":"human","created_at":"2024-05-01 09:12"},
            {"target_label":"","tool_name":"order_match","target_type":"order",
             "status":"weird","decided_by":"ai","created_at":"x"}]})"));
        QCOMPARE(DriveFileCard::linksTitle(file, labels()), QStringLiteral("Links (2)"));
        const QList<KRecordRowData> rows = DriveFileCard::linkRows(file, labels());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].title, QStringLiteral("Acme"));
        QCOMPARE(rows[0].subtitle, QStringLiteral("client #42"));
        QCOMPARE(chipTexts(rows[0]), (QStringList{"Linked", "By a person", "2024-05-01 09:12"}));
        QCOMPARE(rows[1].title, QStringLiteral("order_match"));
        QCOMPARE(rows[1].subtitle, QStringLiteral("order"));
        QCOMPARE(chipTexts(rows[1]), (QStringList{"weird", "By the assistant", "x"}));
        // Without the assistant's label the chip is empty.
        QCOMPARE(chipTexts(DriveFileCard::linkRows(file, area::pages::DriveLabels())[1]),
                 (QStringList{"weird", "", "x"}));

        // The card is a local object, so it is destroyed at the end of this function, before
        // cleanup() takes the environment down.
        DriveFileCard card(file, labels());
        m_env->place(&card);
        QVERIFY(card.linksToggle());
        QCOMPARE(card.linksToggle()->text(), QStringLiteral("Links (2)"));
        // isHidden() tells whether the widget itself was hidden, whatever its parents do, so it
        // shows the collapsed state exactly.
        QVERIFY(card.linkList()->isHidden());
        QTest::mouseClick(card.linksToggle(), Qt::LeftButton);
        QVERIFY(card.linksOpen());
        QVERIFY(!card.linkList()->isHidden());

        // When `links` is not a list the card has neither toggle nor list, so callers must expect
        // null from both getters.
        DriveFileCard plain(fileOf(obj(R"({"original_name":"b.pdf","links":"no"})")), labels());
        QVERIFY(!plain.linksToggle());
        QVERIFY(!plain.linkList());
    }

    // Follows the log screen through its first load, a choice of folder and a reload, comparing
    // the exact queries at each stage.
    void logListsDatedFoldersAndLoadsTheFirst()
    {
        // The middle batch has no date and is dropped, which is why the picker holds two items
        // further down.
        QByteArray inbox = R"({"batches":[{"date":"2024-05-01","files":12},{"files":1},
            {"date":"2024-04-30","files":3}]})";
        // Both loads share one path and differ in `action`. The list is captured by reference, so
        // assigning to `inbox` later changes what the next reload receives.
        m_env->server->on("GET", kDrive, [&inbox](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("action")) == QLatin1String("inbox"))
                return KScript::json(200, inbox);
            return KScript::json(200, R"({"files":[{"original_name":"a.pdf","status":"filed"},
                {"original_name":"b.pdf","status":"filed"}]})");
        });
        auto *screen = new DriveLogScreen(labels(), QStringLiteral("https://evil.example/x"));
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return screen->cards().size() == 2; }));
        // The address given above lies on a foreign host, so the button exists but stays hidden;
        // the next test shows the opposite case.
        auto *web = screen->findChild<QToolButton *>(QStringLiteral("drive-log-open-web"));
        QVERIFY(web && web->isHidden());

        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kDrive);
        // Two requests without any click prove that the first date is chosen and loaded by the
        // screen itself, after the list has arrived.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(KScreenTestEnv::ownQuery(sent[0]), QStringLiteral("workspace=drive&action=inbox"));
        QCOMPARE(KScreenTestEnv::ownQuery(sent[1]),
                 QStringLiteral("workspace=drive&action=log&folder=2024-05-01"));
        QComboBox *pick = screen->folderPick();
        QCOMPARE(pick->count(), 2);
        QCOMPARE(pick->itemText(0), QStringLiteral("2024-05-01 · 12 files"));
        QCOMPARE(pick->currentIndex(), 0);

        // The same date again sends nothing; another one loads its log.
        m_env->server->clearRequests();
        screen->chooseFolder(QStringLiteral("2024-05-01"));
        // Lets pending work run, so a request sent by mistake would have a chance to be recorded
        // before the check for none.
        kDrainEvents();
        QVERIFY(m_env->server->requestsTo(kDrive).isEmpty());
        screen->chooseFolder(QStringLiteral("2024-04-30"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kDrive).size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kDrive)[0]),
                 QStringLiteral("workspace=drive&action=log&folder=2024-04-30"));
        QCOMPARE(pick->currentIndex(), 1);

        // A reloaded list without the chosen date selects the first one and loads it.
        inbox = R"({"batches":[{"date":"2024-06-01","files":2},{"date":"2024-05-01","files":12}]})";
        // Finishes the work left from the previous load before the records are cleared, so that
        // the count of two belongs to the reload.
        kDrainEvents();
        m_env->server->clearRequests();
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kDrive).size() == 2; }));
        // The earlier choice, 2024-04-30, is missing from the new list, so the selection falls to
        // its first date. Request 0 is the list and request 1 that date's log.
        QCOMPARE(screen->selectedFolder(), std::optional<QString>(QStringLiteral("2024-06-01")));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kDrive)[1]),
                 QStringLiteral("workspace=drive&action=log&folder=2024-06-01"));
    }

    // The folder name holds characters with a meaning in a query. Unencoded, its `&` would end the
    // folder value and start another parameter.
    void folderPercentEncodedAndTrustedWeb()
    {
        m_env->server->on("GET", kDrive, [](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("action")) == QLatin1String("inbox"))
                return KScript::json(200, R"({"batches":[{"date":"a&b=c d","files":1}]})");
            return KScript::json(200, R"({"files":[]})");
        });
        auto *screen =
            new DriveLogScreen(labels(), QStringLiteral("https://acme.brisel.test/drive/log"));
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kDrive).size() == 2; }));
        // The raw query is compared because a decoded value would look the same whether or not it
        // had been encoded. The space must be %20 here, not a plus sign.
        QVERIFY(m_env->server->requestsTo(kDrive)[1].rawQuery.contains("folder=a%26b%3Dc%20d"));
        auto *web = screen->findChild<QToolButton *>(QStringLiteral("drive-log-open-web"));
        QVERIFY(web && !web->isHidden());
        // Has to exist before the click, since it collects the addresses opened while it is alive.
        KUrlRecorder recorder;
        web->click();
        QCOMPARE(recorder.urls.size(), 1);
    }

    // The list and the log each fail once. Each failure has its own retry button, and that button
    // must repeat its own request.
    void retriesResendTheirOwnLoad()
    {
        int inboxFailures = 1;
        int logFailures = 1;
        m_env->server->on("GET", kDrive, [&](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("action")) == QLatin1String("inbox")) {
                // The counter is compared before it is lowered: 1 > 0 fails the first request, 0 >
                // 0 lets the second through, and later ones pass as well.
                if (inboxFailures-- > 0)
                    return KScript::json(500, R"({"message":"down"})");
                return KScript::json(200, R"({"batches":[{"date":"2024-05-01","files":1}]})");
            }
            if (logFailures-- > 0)
                return KScript::json(500, R"({"message":"down"})");
            return KScript::json(200, R"({"files":[{"original_name":"a.pdf"}]})");
        });
        auto *screen = new DriveLogScreen(labels(), QString());
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        // A failed list leaves no date to ask for, so no log request may follow it.
        QCOMPARE(m_env->server->requestsTo(kDrive).size(), 1);
        m_env->server->clearRequests();
        auto *retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        // The retried list succeeds and leads straight on to the log, whose first answer fails and
        // brings up the second pane.
        QVERIFY(kWaitFor([&] {
            return screen->findChild<KErrorPane *>(QStringLiteral("drive-log-error")) != nullptr;
        }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kDrive)[0]),
                 QStringLiteral("workspace=drive&action=inbox"));
        m_env->server->clearRequests();
        auto *logPane = screen->findChild<KErrorPane *>(QStringLiteral("drive-log-error"));
        // Both panes use the same name for their button, so the search starts at the log's pane to
        // be sure of the right one.
        auto *again = logPane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(again);
        again->click();
        QVERIFY(kWaitFor([&] { return screen->cards().size() == 1; }));
        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kDrive);
        // One request shows that the log alone was loaded again and the list was left as it was.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(sent[0]),
                 QStringLiteral("workspace=drive&action=log&folder=2024-05-01"));
    }

    void closingDropsLateAnswers()
    {
        // The delay leaves time to delete the screen between the arrival of the request and its
        // answer.
        m_env->server->on("GET", kDrive, KScript::json(200, R"({"batches":[]})").withDelay(200));
        auto *screen = new DriveLogScreen(labels(), QString());
        m_env->place(screen);
        // Deleting before the request has reached the server would test nothing, as no answer
        // would then be under way.
        QVERIFY(kWaitFor([&] { return m_env->server->requests().size() == 1; }));
        delete screen;
        QVERIFY(kSettle()); // the late answer reaches a screen that is gone
    }

    // A new state already counts as loading, and an empty workspace becomes "drive". Closing takes
    // the same widget under which the drop target was registered.
    void stateClosesDropTargetAndLoad()
    {
        QWidget screen;
        DriveState state(QString(), QStringLiteral("docs"));
        QCOMPARE(state.workspace(), QStringLiteral("drive"));
        QCOMPARE(state.path, QStringLiteral("docs"));
        QVERIFY(state.loading);
        state.beginLoad();
        QVERIFY(state.loading && !state.closed());
        int dropped = 0;
        KFileDrop::instance().add(&screen, [&dropped](const QList<RPickedFile> &) { ++dropped; });
        state.close(&screen);
        QVERIFY(state.closed());
        QVERIFY(!KFileDrop::instance().visibleTarget());
        // driveLabel adds the prefix to the short key, and its third argument is returned when the
        // table has no such label.
        QCOMPARE(driveLabel(labels(), QStringLiteral("kpi_filed")), QStringLiteral("Filed"));
        QCOMPARE(driveLabel(labels(), QStringLiteral("nope"), QStringLiteral("fb")),
                 QStringLiteral("fb"));
    }

    // Goes through the dialog's ways out: blank input, Return, the cancel button and Escape.
    void nameDialogAnswersTheTrimmedName()
    {
        // Two levels tell three states apart: an empty outer value means the dialog is still open,
        // a set outer with an empty inner means it was cancelled, and both set means a name was
        // given.
        std::optional<std::optional<QString>> answer;
        auto ask = [&](QString initial) {
            answer.reset();
            // The coroutine lambda captures nothing and takes its data as parameters. Those are
            // kept in the coroutine's frame, whereas captures would die with the temporary lambda
            // while the dialog is still waiting.
            kDetach(
                [](std::optional<std::optional<QString>> *out, QWidget *from,
                   QString initialText) -> QCoro::Task<void> {
                    QCoro::Task<std::optional<QString>> asked = DriveNameDialog::ask(
                        from, QStringLiteral("New folder"), QStringLiteral("Folder name"),
                        std::move(initialText), QStringLiteral("Cancel"));
                    std::optional<QString> name = co_await std::move(asked);
                    *out = name;
                }(&answer, m_env->window.get(), std::move(initial)),
                QStringLiteral("test name dialog"));
            kDrainEvents();
        };
        ask(QString());
        auto *field = m_env->window->findChild<QLineEdit *>(QStringLiteral("drive-name-field"));
        auto *ok = m_env->window->findChild<QPushButton *>(QStringLiteral("drive-name-ok"));
        QVERIFY(field && ok);
        QCOMPARE(ok->text(), QStringLiteral("New folder"));
        QVERIFY(field->hasFocus());
        // Blanks alone count as no name, so OK leaves the dialog open and the answer unset.
        QTest::keyClicks(field, QStringLiteral("   "));
        ok->click();
        kDrainEvents();
        QVERIFY(!answer);
        QCOMPARE(m_env->overlays()->count(), 1);
        field->setText(QStringLiteral("  report  "));
        // Return works like the OK button, and the answer arrives without its outer spaces: "
        // report  " becomes "report".
        QTest::keyClick(field, Qt::Key_Return);
        kDrainEvents();
        QVERIFY(answer);
        QCOMPARE(*answer, std::optional<QString>(QStringLiteral("report")));

        ask(QStringLiteral("a.txt"));
        // Each dialog has its own field, so the pointer has to be fetched again after every ask().
        field = m_env->window->findChild<QLineEdit *>(QStringLiteral("drive-name-field"));
        QCOMPARE(field->text(), QStringLiteral("a.txt"));
        m_env->window->findChild<QPushButton *>(QStringLiteral("drive-name-cancel"))->click();
        kDrainEvents();
        QVERIFY(answer);
        // The outer value is set, so the dialog has answered, while the empty inner value says
        // that no name was chosen.
        QVERIFY(!answer->has_value());

        ask(QString());
        field = m_env->window->findChild<QLineEdit *>(QStringLiteral("drive-name-field"));
        QTest::keyClick(field, Qt::Key_Escape);
        kDrainEvents();
        QVERIFY(answer);
        QVERIFY(!answer->has_value());
        QCOMPARE(m_env->overlays()->count(), 0);
    }

    // An ordinary name is kept, while ".." could name a parent folder and is replaced by a fixed
    // name.
    void previewPdfUsesTheSafeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "scan.pdf"
                               << "scan.pdf";
        QTest::newRow("dots") << ".."
                              << "brisel-file";
    }
    void previewPdfUsesTheSafeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The last argument marks the bytes as a PDF and leads to KPdfPreviewPage; the picture
        // test passes false and gets DrivePreviewPage. The task is detached because the test goes
        // on working with the open page.
        kDetach(DrivePreviewPage::open(m_env->window.get(), name, onePagePdf(), true),
                QStringLiteral("test preview"));
        kDrainEvents();
        auto *page = m_env->window->findChild<KPdfPreviewPage *>();
        QVERIFY(page);
        QCOMPARE(page->fileName(), file);
        QCOMPARE(page->title(), file);
    }

    // Drives the zoom past both ends of its range and expects it to stop exactly at the limits.
    void previewPicturesZoomWithinRange()
    {
        kDetach(DrivePreviewPage::open(m_env->window.get(), QStringLiteral("photo.png"),
                                       kPng(Qt::red, QSize(200, 100)), false),
                QStringLiteral("test preview"));
        kDrainEvents();
        auto *page = m_env->window->findChild<DrivePreviewPage *>();
        QVERIFY(page && page->view());
        KZoomImageView *view = page->view();
        QCOMPARE(view->minZoom(), 0.25);
        QCOMPARE(view->maxZoom(), 8.0);
        const QPointF centre = QRectF(view->rect()).center();
        // One wheel step is 120 units. Far more steps are sent than the range should need, so the
        // result depends on the limit and not on the size of a step.
        for (int i = 0; i < 40; ++i) {
            QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
        QCOMPARE(view->zoom(), 8.0);
        // The way down is longer: from 8 to 0.25 is a factor of 32, so more steps are sent than on
        // the way up.
        for (int i = 0; i < 80; ++i) {
            QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
        QCOMPARE(view->zoom(), 0.25);
        m_env->window->findChild<QToolButton *>(QStringLiteral("drive-preview-close"))->click();
        kDrainEvents();
        QCOMPARE(m_env->overlays()->count(), 0);
    }

    // One row is no picture at all. The other has a well-formed header claiming 60000 × 60000, or
    // 3.6 billion pixels, with no pixel data behind it.
    void previewOfUndecodableBytesSaysSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("not a picture at all");
        QTest::newRow("60000 x 60000") << pngClaiming(60000, 60000);
    }
    // Checks the decoder alone and then the page, which must show its error label in place of a
    // zoom view.
    void previewOfUndecodableBytesSaysSo()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(DrivePreviewPage::decode(bytes).isNull());
        DrivePreviewPage page(QStringLiteral("x.png"), bytes);
        QVERIFY(!page.view());
        auto *error = page.findChild<QLabel *>(QStringLiteral("drive-preview-error"));
        QVERIFY(error);
        QCOMPARE(error->text(), QStringLiteral("Something went wrong."));
    }
};

// Supplies main() with the application object that widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDrivePieces)
#include "tst_drive_pieces.moc"
