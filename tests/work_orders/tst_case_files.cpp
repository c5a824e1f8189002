/*
 * Drives the case files section of a work order screen against a scripted local HTTP server and
 * checks what the user sees and what is sent. Most tests script the server's answers first, place
 * a section for case 42 in a fresh test environment, wait for its settled signal, then look
 * widgets up by object name. Tests that change links click through the real buttons or call the
 * section's post directly, then read the recorded requests back. Smaller widgets, the product box
 * and the file chips, are also built on their own to check their layout and how a chip opens the
 * viewer.
 */
#include "wo_test_env.h"

#include "screens/work_orders/gyoumu_case_files.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Loading is a GET and changing links is a POST on this same path, so a test that counts or looks
// up requests here sees both kinds and has to tell them apart by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/gyoumu_case_files.php");
const QString kProjectFile = QStringLiteral("/api/mobile/brisel/v1/project_file.php");

/// The model of case 42 with the given files, `web_url` and can_edit.
QByteArray model(const QByteArray &files, const QByteArray &webUrl = "", bool canEdit = true)
{
    // The arguments are spliced in as raw text: `files` must be a complete JSON array, and
    // `webUrl` must need no escaping. The fixed product mixes forms on purpose: ids as numbers and
    // as text, id 99 that matches no file, minutes as text, fractional and negative, and two
    // processes with in_list false, one with files and one without. The chip counts and labels
    // expected below depend on these values.
    return R"({"ok":true,"can_edit":)" + QByteArray(canEdit ? "true" : "false") +
           R"(,"web_url":")" + webUrl + R"(","files":)" + files +
           R"(,"products":[{"product_id":7,"product_no":"P-01","name":"Frame",)"
           R"("materials":[{"id":21,"no":"1","label":"Base plate","drawing_no":"D-1","file_ids":[11,"99"]},)"
           R"({"id":22,"label":"Column","file_ids":["12"]}],)"
           R"("processes":[{"key":"cut","label":"Cutting","minutes":"45","file_ids":[11]},)"
           R"({"key":"paint","label":"Painting","minutes":12.7,"in_list":false,"file_ids":[12,11]},)"
           R"({"key":"bend","label":"Bending","minutes":-3,"in_list":false,"file_ids":[]}]}]})";
}

// File 12 has a blank `name` and carries its name in `file`. File 13 has ticket_id 0, and no row
// of the model links to it.
const QByteArray kFiles =
    R"([{"id":11,"ticket_id":42,"name":"plate.dxf","ext":"dxf","kind":"dxf"},)"
    R"({"id":12,"ticket_id":42,"name":"","file":"plate.pdf","ext":"pdf","kind":"pdf"},)"
    R"({"id":13,"ticket_id":0,"name":"lost.stp","ext":"stp","kind":"cad3d"}])";

// Searches the whole tree below `root`, including labels that are not visible. Calling contains()
// on the result compares whole strings, so an expected text must match a label in full.
QStringList labels(const QWidget *root)
{
    QStringList out;
    for (const QLabel *l : root->findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, once per row where a matching _data slot exists, with
// init() and cleanup() around each run. The environment and the list of opened links therefore
// start new for every row.
class TstCaseFiles : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;
    QList<QUrl> m_opened;

    // The server's answers must be scripted before this is called. Callers attach their signal spy
    // only after it returns, so they rely on the first settled signal arriving later, from the
    // event loop.
    GyoumuCaseFilesSection *section()
    {
        auto *s = new GyoumuCaseFilesSection(42, "en", new KSectionTitle("Files"));
        m_env->place(s);
        return s;
    }
    // `count` is the total since the spy was made, not the number of new signals: the wait after a
    // second load or a save passes 2, because the first load has already been counted.
    static bool settledOnce(GyoumuCaseFilesSection *s, QSignalSpy &spy, int count = 1)
    {
        Q_UNUSED(s);
        return kWaitFor([&] { return spy.count() >= count; });
    }

public Q_SLOTS:
    // Stands under public slots so that Qt Test does not run it as a test. QDesktopServices calls
    // it by name, so the name must match the string given in init().
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>(QSize(1440, 900));
        m_opened.clear();
        // The handler is global to the process. While it is set, https links passed to
        // QDesktopServices::openUrl reach recordUrl instead of a browser.
        QDesktopServices::setUrlHandler("https", this, "recordUrl");
    }
    void cleanup()
    {
        // The registration points at this object and outlives the single test unless it is removed
        // here.
        QDesktopServices::unsetUrlHandler("https");
        m_env.reset();
    }

    void hiddenAnswers_data()
    {
        // Each row isolates one reason to hide. "ok false" still carries a product, so the flag
        // alone has to hide the section, and "not_found code" comes with status 409, so there the
        // error code decides rather than the status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no products") << 200 << QByteArray(R"({"ok":true,"products":[]})");
        QTest::newRow("ok false") << 200 << QByteArray(R"({"ok":false,"products":[{}]})");
        QTest::newRow("403") << 403 << QByteArray(R"({"error":"forbidden"})");
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})");
        QTest::newRow("not_found code") << 409 << QByteArray(R"({"error":"not_found"})");
    }
    void hiddenAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_env->server->on("GET", kPath, KScript::json(status, body));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        QVERIFY(s->hidden());
        QVERIFY(!s->isVisible());
        // The case number given to the section's constructor has to travel as the `id` query
        // value.
        QCOMPARE(m_env->server->lastTo(kPath)->queryValue("id"), QStringLiteral("42"));
    }

    void failedLoadOffersRetry()
    {
        // Two answers for the same request are used in the order they are added: the first load
        // gets the 500, the retry gets the model.
        m_env->server->on("GET", kPath, KScript::json(500, R"({"error":"boom"})"));
        m_env->server->on("GET", kPath, KScript::json(200, model(kFiles)));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        QVERIFY(s->failed());
        // A failed load keeps the heading and shows a message, unlike the answers above that hide
        // the whole section.
        QVERIFY(labels(s).contains("Files"));
        QVERIFY(labels(s).contains("Could not load the files"));
        QTest::mouseClick(s->findChild<QAbstractButton *>("gcf-retry"), Qt::LeftButton);
        QVERIFY(settledOnce(s, spy, 2));
        QVERIFY(!s->failed() && s->hasModel());
    }

    void rowsShowLinkedFiles()
    {
        m_env->server->on("GET", kPath, KScript::json(200, model(kFiles)));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        const QStringList texts = labels(s);
        QVERIFY(texts.contains("Product P-01  Frame"));
        QVERIFY(texts.contains("No.1  Base plate"));
        QVERIFY(texts.contains("45 min"));
        // The model sends 12.7 minutes, which is cut to 12 and not rounded to 13.
        QVERIFY(texts.contains("12 min · No longer in the process list (unlink only)"));
        // This is the "bend" row: its -3 minutes are not shown, so the note stands alone without a
        // time or a separating dot.
        QVERIFY(texts.contains("No longer in the process list (unlink only)"));
        // Ids given as text find their file; an id without a file is left out.
        QCOMPARE(s->findChildren<GyoumuFileChip *>("gcf-file-11").size(), 3);
        // File 11 is linked by material 21, "cut" and "paint", which makes three chips; file 12 by
        // material 22 and "paint", which makes two.
        QCOMPARE(s->findChildren<GyoumuFileChip *>("gcf-file-12").size(), 2);
        // Editors: add buttons for materials and listed processes; unlink only for the dropped
        // process that still has files.
        QVERIFY(s->findChild<QAbstractButton *>("gcf-mat-21"));
        QVERIFY(s->findChild<QAbstractButton *>("gcf-proc-cut"));
        QVERIFY(!s->findChild<QAbstractButton *>("gcf-proc-paint"));
        QVERIFY(s->findChild<QAbstractButton *>("gcf-unlink-paint"));
        QVERIFY(!s->findChild<QAbstractButton *>("gcf-unlink-bend"));
    }

    void emptyCaseOffersTheWebOnlyWhenTrusted_data()
    {
        // The rows differ only in the address the server sends: one that gets a button, one on
        // another host that gets none, and a blank one.
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<bool>("offered");
        QTest::newRow("trusted") << QByteArray("https://www.brisel-web.test/app/cases/42") << true;
        QTest::newRow("untrusted") << QByteArray("https://evil.example/cases/42") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void emptyCaseOffersTheWebOnlyWhenTrusted()
    {
        QFETCH(QByteArray, url);
        QFETCH(bool, offered);
        // The file list is empty but the product and its file_ids remain, so the section stays
        // visible and every link points at a missing file.
        m_env->server->on("GET", kPath, KScript::json(200, model("[]", url)));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        // filter() matches part of a text, so this finds the message inside a longer label and
        // also proves it appears just once.
        QVERIFY(labels(s).filter("This case has no files yet").size() == 1);
        auto *web = s->findChild<QAbstractButton *>("gcf-open-web");
        QCOMPARE(web != nullptr, offered);
        // No files: no add buttons, rows say "No files linked".
        QVERIFY(!s->findChild<QAbstractButton *>("gcf-mat-21"));
        QVERIFY(labels(s).contains("No files linked"));
        if (web) {
            QTest::mouseClick(web, Qt::LeftButton);
            // The click ends in recordUrl, so the address can be compared with the one the server
            // sent without opening a browser.
            QVERIFY(kWaitFor([&] { return m_opened.size() == 1; }));
            QCOMPARE(m_opened.first().toString(), QString::fromLatin1(url));
        }
    }

    void columnsStandSideBySideFrom760()
    {
        auto *materials = new QWidget;
        auto *processes = new QWidget;
        GyoumuProductBox box("P", materials, processes);
        box.show();
        // The limit applies to the box's width less 28 pixels: 787 leaves 759 and keeps one
        // column, 788 leaves 760 and gives two.
        box.resize(759 + 28, 300);
        // Waiting for the width first matters for a negative check; otherwise it could pass simply
        // because the resize had not taken effect.
        QVERIFY(kWaitFor([&] { return box.width() == 787; }));
        QVERIFY(!box.sideBySide());
        box.resize(760 + 28, 300);
        QVERIFY(kWaitFor([&] { return box.sideBySide(); }));
        // Without a processes widget there is nothing to put beside the materials, so even 1200
        // pixels must not give two columns.
        GyoumuProductBox single("P", new QWidget, nullptr);
        single.show();
        single.resize(1200, 300);
        QVERIFY(kWaitFor([&] { return single.width() == 1200; }));
        QVERIFY(!single.sideBySide());
    }

    void editingPostsTheChosenFiles()
    {
        m_env->server->on("GET", kPath, KScript::json(200, model(kFiles)));
        // A successful change is answered with a whole model, the same shape as a load.
        m_env->server->on("POST", kPath, KScript::json(200, model(kFiles)));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        QTest::mouseClick(s->findChild<QAbstractButton *>("gcf-mat-21"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        QWidget *picker = m_env->overlays()->surfaceAt(0);
        // The ticks start from material 21's links, [11,"99"]: 11 is ticked and 12 is not.
        QVERIFY(picker->findChild<QCheckBox *>("gcf-pick-11")->isChecked());
        QVERIFY(!picker->findChild<QCheckBox *>("gcf-pick-12")->isChecked());
        picker->findChild<QCheckBox *>("gcf-pick-12")->click();
        QTest::mouseClick(picker->findChild<QAbstractButton *>("gcf-save"), Qt::LeftButton);
        QVERIFY(settledOnce(s, spy, 2));
        // The POST being the last request shows that, by the second settled signal, no further GET
        // had been sent after the save.
        const auto post = m_env->server->lastTo(kPath);
        QCOMPARE(post->method, QByteArray("POST"));
        // Compared byte for byte, so the order of the members counts too. Id 99, which has no
        // file, is not sent back.
        QCOMPARE(post->body, QByteArray(R"({"id":42,"action":"material_set","material_id":21,)"
                                        R"("attachment_ids":[11,12]})"));
        QCOMPARE(KSnackBar::current(m_env->window.get())->text(), QStringLiteral("Saved"));
        QVERIFY(!s->busy());
    }

    void failedChanges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // The server's error code goes into the message when there is one; the next row has none,
        // so the HTTP status takes its place.
        QTest::newRow("code") << 500 << QByteArray(R"({"error":"db_busy"})")
                              << "Could not save (db_busy)";
        QTest::newRow("no code") << 500 << QByteArray("{}") << "Could not save (500)";
    }
    void failedChanges()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        m_env->server->on("GET", kPath, KScript::json(200, model(kFiles)));
        m_env->server->on("POST", kPath, KScript::json(status, body));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        // Unlinking posts straight from the button, with no picker in between.
        QTest::mouseClick(s->findChild<QAbstractButton *>("gcf-unlink-paint"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return KSnackBar::current(m_env->window.get()) != nullptr; }));
        QCOMPARE(KSnackBar::current(m_env->window.get())->text(), snack);
        QCOMPARE(KSnackBar::current(m_env->window.get())->tone(), KSnackTone::Failure);
        // All recorded requests are searched because the reload may already have been sent after
        // the POST. The ids keep the order of the process's own list, 12 before 11.
        const auto posted = m_env->server->requestsTo(kPath);
        QVERIFY(std::any_of(posted.begin(), posted.end(), [](const KLocalHttpRequest &r) {
            return r.method == "POST" && r.body ==
                                             R"({"id":42,"action":"process_unlink","product_id":7,)"
                                             R"("process_key":"paint","attachment_ids":[12,11]})";
        }));
        // The section loads again.
        QVERIFY(
            kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 3 && !s->busy(); }));
        // Three requests in all: the first load, the failed POST and the reload that follows it.
        QCOMPARE(m_env->server->requestsTo(kPath).last().method, QByteArray("GET"));
        QVERIFY(!s->hidden());
    }

    void forbiddenChangeHidesTheSection()
    {
        m_env->server->on("GET", kPath, KScript::json(200, model(kFiles)));
        // Unlike the 500 answers in failedChanges(), a 403 to a change hides the section, and this
        // body has no `error` member to go by.
        m_env->server->on("POST", kPath, KScript::json(403, R"({"reason":"forbidden"})"));
        GyoumuCaseFilesSection *s = section();
        QSignalSpy spy(s, &GyoumuCaseFilesSection::settled);
        QVERIFY(settledOnce(s, spy));
        // Calls post() directly, so the test depends on no button or picker.
        s->post(kjson::parse(R"({"action":"process_set","product_id":7,"process_key":"cut",)"
                             R"("attachment_ids":[]})")
                    ->as_object());
        QVERIFY(settledOnce(s, spy, 2));
        QVERIFY(s->hidden());
        QVERIFY(!s->isVisible());
    }

    void chipsOpenTheViewerAtAnOpenableFile()
    {
        m_env->server->on("GET", kProjectFile, KScript::json(200, R"({"name":"x"})"));
        // The first file has ticket_id 0 and cannot be opened; the other two can. The second has
        // both `name` and `file`, differing only in case, to show which one the viewer uses.
        const QList<kjson::Object> files = {
            kjson::parse(R"({"id":13,"ticket_id":0,"name":"lost.stp","ext":"stp"})")->as_object(),
            kjson::parse(R"({"id":11,"ticket_id":42,"name":"a.dxf","file":"A.dxf"})")->as_object(),
            kjson::parse(R"({"id":12,"ticket_id":42,"name":"b.pdf"})")->as_object()};
        auto *chips = new GyoumuFileChips(files, "en", "Row", false);
        m_env->place(chips);
        QCOMPARE(chips->chips().size(), 3);
        // The clicked chip is the one that cannot be opened. The viewer still opens, holding only
        // the two openable files and starting at the first of them, so positions count openable
        // files and not chips.
        QTest::mouseClick(chips->chips().at(0), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        QCOMPARE(m_env->viewer()->count(), 2);
        QCOMPARE(m_env->viewer()->index(), 0);
        // The viewer takes its name from `file`, "A.dxf", ahead of `name`, "a.dxf".
        QCOMPARE(m_env->viewer()->items().at(0).name(), QStringLiteral("A.dxf"));
        QCOMPARE(m_env->viewer()->positionText(), QStringLiteral("Row · 1 / 2"));

        // No openable file at all: nothing opens.
        m_env->navigator->popToFirst();
        // The stack is back at its first page before this call, and the call is awaited, so a
        // depth of 1 afterwards means that nothing was pushed.
        kAwait(openGyoumuFiles(m_env->window.get(), {files.at(0)}, 0, "en", "Row"));
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void chipNamesUseTheRoomOfTheirRow_data()
    {
        // `whole` says whether the full name should fit: the long name fits at 1200 pixels in both
        // sizes but is cut at 320 and 260, while a short one fits even at 260.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        const QString longName =
            QStringLiteral("Estrutura metálica do galpão B - planta de fundações revisão 07.dxf");
        QTest::newRow("large, wide row") << longName << true << 1200 << true;
        QTest::newRow("small, wide row") << longName << false << 1200 << true;
        QTest::newRow("large, narrow row") << longName << true << 320 << false;
        QTest::newRow("small, narrow row") << longName << false << 260 << false;
        QTest::newRow("short name, narrow row") << QStringLiteral("a.dxf") << true << 260 << true;
    }
    void chipNamesUseTheRoomOfTheirRow()
    {
        QFETCH(QString, name);
        QFETCH(bool, large);
        QFETCH(int, width);
        QFETCH(bool, whole);
        kjson::Object file;
        file["id"] = 11;
        file["ticket_id"] = 42;
        file["name"] = kjson::jstr(name);
        file["ext"] = "dxf";
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        auto *chips = new GyoumuFileChips({file}, "en", "Row", large);
        column->addWidget(chips);
        // The stretch takes up the spare height, so the chips are not spread over it.
        column->addStretch(1);
        // A long name never makes the row wider than the window it is in.
        QVERIFY(host.minimumSizeHint().width() <= width);
        host.resize(width, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // value(0) gives a null pointer for an empty list, so a missing chip fails the next check
        // instead of reading past the end.
        GyoumuFileChip *chip = chips->chips().value(0);
        QVERIFY(chip);
        QVERIFY(chip->width() <= width);
        // Must agree both ways: a name that fits is shown unchanged, and one that does not must
        // really be shortened, ending in an ellipsis.
        QCOMPARE(chip->shownName() == name, whole);
        if (!whole)
            QVERIFY(chip->shownName().endsWith(QChar(0x2026)));
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. The .moc include has to
// follow because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCaseFiles)
#include "tst_case_files.moc"
