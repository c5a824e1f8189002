/*
 * Drives the cut labels dialog through its widgets and compares what it shows with the requests
 * that reach a loopback server. The server answers the preview PDF and the printer list, while the
 * print itself goes to a platform channel handler that records its arguments. A test starts the
 * environment first, then sets the channel's reply, opens the dialog as a coroutine task, clicks
 * buttons found by object name and finally awaits the outcome from that task. The routes read the
 * page count, the broken flag and the printer rows at request time, so a test can change them
 * while the dialog is open.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/platform_channels.h"
#include "core/prefs.h"
#include "dadi/dadi_cut_labels.h"
#include "dadi/dadi_print.h"
#include "dadi/dadi_printer_picker.h"
#include "ui/runtime/completion.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

const QString kCutPdf = QStringLiteral("/api/mobile/v1/print_pdf.php");
// One path with two uses: GET gives the printer list, POST saves that a printer was used.
// printerPosts tells them apart by method.
const QString kCutPrinters = QStringLiteral("/api/mobile/v1/printers.php");
const QString kCutChannel = QStringLiteral("velmar.dadi/printers");

const QByteArray kCutRows = R"({"ok":true,"printers":[
 {"id":5,"name":"Almox","place":"","roll_mm":62,"model":"QL-820NWB","uuid":"","kind":"label",
  "status":"stopped","status_text":"Tampa aberta","connection":"network","ip":"192.168.0.32"},
 {"id":3,"name":"Corte — LP-62N","place":"Box 2","roll_mm":62,"model":"LP-62N","uuid":"abc",
  "kind":"label","status":"idle","status_text":"","connection":"network","ip":"192.168.0.31"}]})";

// Builds a real PDF with one 62 x 40 mm page per label, because the dialog takes its label count
// from the pages: cutPdf(5) must lead to "5 labels".
QByteArray cutPdf(int pages)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the bytes are returned. The
        // document is completed when painting ends, so returning from inside the block could give
        // an incomplete PDF.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QSizeF(62, 40), QPageSize::Millimeter));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer already starts on a first page, so a new one is needed only between
            // labels: 5 pages take 4 newPage calls.
            if (i > 0)
                writer.newPage();
            painter.drawText(40, 80, QStringLiteral("piece %1").arg(i + 1));
        }
    }
    return bytes;
}

// The arguments of one markPrinted call, kept so that a test can check what was reported after a
// print.
struct CutMarked {
    qint64 printId;
    int labels;
    QString printer;
};

// A free coroutine instead of a coroutine lambda: the value is copied into the coroutine's own
// frame, whereas a lambda's captures would live in a lambda object that may be gone when the body
// resumes.
QCoro::Task<std::optional<qint64>> cutGiven(std::optional<qint64> value)
{
    co_return value;
}

// Stays suspended until the test completes its gate, which keeps the dialog in its starting phase
// for as long as the test needs. The copy taken here shares its state with the one the test holds.
QCoro::Task<std::optional<qint64>> cutHeld(KCompletion<std::optional<qint64>> gate)
{
    co_return co_await gate;
}

// The list is passed by pointer and must outlive the task; the callers pass a member of the test
// object. The printer's name is taken by value so the frame owns it.
QCoro::Task<void> cutRecordMark(QList<CutMarked> *marks, qint64 printId, int labels,
                                QString printer)
{
    marks->append({printId, labels, printer});
    co_return;
}

QCoro::Task<void> cutRefuseMark()
{
    throw std::runtime_error("mark refused");
    // Not reached, but a co_return in the body is what makes this a coroutine. The exception is
    // therefore stored in the task and thrown where the task is awaited, not at the call.
    co_return;
}

} // namespace

/// The cut labels dialog against a loopback workspace: the preview and its language, the count
/// pill, start and print with and without a print job, start failures, start without printing,
/// print failures and their messages, the reprint case, the two layouts and back while busy.
/// A label channel handler stands in for the printer where a print must succeed.
class TestDadiCutLabels : public QObject {
    Q_OBJECT
private:
    // Owns the window, the server and the overlays. It is null until startEnv runs, and dialog()
    // and the request helpers dereference it, so they are usable only after that.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Kept different from the 6 labels in beforeStartSetup, so a shown count reveals its source: 6
    // comes from the setup, 5 from the PDF.
    int m_pages = 5;
    bool m_broken = false;
    QByteArray m_rows = kCutRows;
    // Holds printLabel calls only; other methods on the channel get the reply but leave no entry.
    QList<QVariantMap> m_labelCalls;
    QList<CutMarked> m_marks;

    KLoopbackServer &server() { return *m_env->server; }

    // Creates the environment with its screen language and window size, then registers the routes.
    // The handlers capture this and read the members on each request, so values changed later
    // still take effect.
    void startEnv(const char *lang = "en", QSize size = QSize(1100, 900))
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        server().on("GET", kCutPdf, [this](const KLocalHttpRequest &) {
            // The broken answer still has status 200 and differs only in type and body, so the
            // dialog has to notice from the content that it is not a PDF.
            if (m_broken)
                return KScript::raw(200, "text/html", "<html>");
            return KScript::raw(200, "application/pdf", cutPdf(m_pages));
        });
        server().on("GET", kCutPrinters,
                    [this](const KLocalHttpRequest &) { return KScript::json(200, m_rows); });
        server().on("POST", kCutPrinters, KScript::json(200, R"({"ok":true,"printer":{"id":3}})"));
        // Names the last used printer by its uuid. It matches the row with id 3, which is why that
        // printer is already chosen when the dialog opens.
        KPrefs::instance().setString(QStringLiteral("dadi_printer_last"),
                                     QStringLiteral("uuid:abc"));
    }
    // Gives the same reply to every call on the printer channel. The reply is captured by value
    // because the handler runs long after this method has returned.
    void answerLabels(KChannelReply reply)
    {
        KPlatformChannels::instance().setHandler(
            kCutChannel, [this, reply](const QString &method, const QVariant &arguments) {
                if (method == QLatin1String("printLabel"))
                    m_labelCalls.append(arguments.toMap());
                return reply;
            });
    }

    // Describes a step that has not started: a step key, a ticket and a start callback. Tests for
    // labels of an existing print job pass an empty start, clear stepKey and set printId, which
    // switches the dialog to its other case.
    DadiCutLabelsSetup beforeStartSetup(DadiCutLabelsSetup::Start start)
    {
        DadiCutLabelsSetup setup;
        setup.heading = QStringLiteral("OS-1001 · Base frame");
        setup.stepLabel = QStringLiteral("Corte");
        setup.stepKey = QStringLiteral("cut");
        setup.ticketId = 42;
        setup.labels = 6;
        setup.start = std::move(start);
        setup.markPrinted = [this](qint64 id, int labels, QString printer) {
            return cutRecordMark(&m_marks, id, labels, std::move(printer));
        };
        return setup;
    }
    // The value decides how the start ends: a positive number such as 57 is the print job to fetch
    // labels for, 0 means started without a print job, and nullopt means the step did not start.
    static DadiCutLabelsSetup::Start giving(std::optional<qint64> value)
    {
        return [value] { return cutGiven(value); };
    }

    // Looked up anew on each call instead of cached, so it gives null before the dialog exists and
    // no stale pointer is kept after it closes.
    DadiCutLabelsDialog *dialog() const
    {
        return m_env->window->findChild<DadiCutLabelsDialog *>();
    }
    /// Opens the dialog and waits until its preview and its printer are there.
    QCoro::Task<std::optional<CutLabelsOutcome>> openReady(DadiCutLabelsSetup setup,
                                                           bool printer = true)
    {
        // A QCoro task starts running when it is called, so the dialog can come up during the wait
        // below while the task stays pending. The caller must keep the returned task, since it
        // carries the outcome.
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            DadiCutLabelsDialog::open(m_env->window.get(), std::move(setup));
        kWaitFor([&] {
            DadiCutLabelsDialog *d = dialog();
            // Having a printer is not enough: the picker must also have completed a refresh, so
            // the printer tested is one confirmed by the server's list. Passing printer as false
            // waits for the preview alone.
            return d && !d->loading() &&
                   (!printer || (d->printer() && d->picker()->refreshes() >= 1));
        });
        return opened;
    }
    QPushButton *button(const char *name) const
    {
        return dialog()->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Gives an empty text both for a missing label and for a hidden one, so comparing with a text
    // also proves that it is visible. Visibility is taken relative to the dialog, not to the
    // screen.
    QString shown(const char *name) const
    {
        auto *label = dialog()->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(dialog()) ? label->text() : QString();
    }
    // The queries of all PDF requests in the order they arrived. Tests use the size to prove that
    // a fetch did or did not happen, and the last entry to see which labels were asked for.
    QStringList pdfQueries() const
    {
        QStringList queries;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kCutPdf))
            queries << KScreenTestEnv::ownQuery(r);
        return queries;
    }
    QList<QByteArray> printerPosts() const
    {
        QList<QByteArray> bodies;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kCutPrinters))
            if (r.method == "POST")
                bodies << r.body;
        return bodies;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so changes to the
    // members in one run do not reach the next.
    void init()
    {
        m_pages = 5;
        m_broken = false;
        m_rows = kCutRows;
        m_labelCalls.clear();
        m_marks.clear();
        // A fixed time makes the status text predictable: 14:05:31 appears as "at 14:05".
        DadiCutLabelsDialog::setClock(
            [] { return QDateTime(QDate(2026, 12, 17), QTime(14, 5, 31)); });
    }
    void cleanup()
    {
        // The channels go with the test's root.
        DadiCutLabelsDialog::setClock({});
        // Runs after a failed check too, so the dialog and the server of one test are gone before
        // the next one starts.
        m_env.reset();
    }

    // Opens the dialog directly instead of through openReady, because the count must be read
    // before the preview arrives: it shows the setup's 6 at first and the PDF's 5 once loading
    // ends.
    void previewCountAndLanguage()
    {
        startEnv("jp");
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            DadiCutLabelsDialog::open(m_env->window.get(), beforeStartSetup(giving(0)));
        QVERIFY(kWaitFor([&] { return dialog() != nullptr; }));
        QCOMPARE(shown("dadi-cut-labels-count"), QStringLiteral("6枚"));
        QVERIFY(kWaitFor([&] { return !dialog()->loading(); }));
        QCOMPARE(pdfQueries(),
                 QStringList{"kind=cut_labels&label_lang=jp&step_key=cut&ticket_id=42"});
        QCOMPARE(shown("dadi-cut-labels-count"), QStringLiteral("5枚"));
        QStringList captions;
        for (QLabel *caption :
             dialog()->findChildren<QLabel *>(QStringLiteral("dadi-cut-labels-caption")))
            captions << caption->text();
        QCOMPARE(captions, (QStringList{"1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5"}));
        auto *strip = dialog()->findChild<QScrollArea *>(QStringLiteral("dadi-cut-labels-strip"));
        QCOMPARE(strip->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(dialog()->findChild<QWidget *>(QStringLiteral("dadi-cut-labels-card"))->width(),
                 210);

        auto *lang = dialog()->findChild<QComboBox *>(QStringLiteral("dadi-cut-labels-lang"));
        const int pt = lang->findText(QStringLiteral("Português"));
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is emitted by hand to act as the user.
        lang->setCurrentIndex(pt);
        Q_EMIT lang->activated(pt);
        QVERIFY(kWaitFor([&] { return !dialog()->loading() && pdfQueries().size() == 2; }));
        QCOMPARE(pdfQueries().constLast(),
                 QStringLiteral("kind=cut_labels&label_lang=pt&step_key=cut&ticket_id=42"));
        // Choosing the language already in use must not fetch again. Settling first gives an
        // unwanted third request time to arrive before the count is checked.
        Q_EMIT lang->activated(pt);
        QVERIFY(kSettle());
        QCOMPARE(pdfQueries().size(), 2);

        dialog()->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))->click();
        // The step was never started, so the close button reports cancelled; after a start the
        // same button reports closed or printed.
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::cancelled);
    }

    // The complete path: the start gives print job 57, the labels are fetched again for that job,
    // sent to the printer, and then the printer's use and the print are recorded.
    void startThenPrintWithPrintJob()
    {
        startEnv();
        answerLabels(KChannelReply::success(true));
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup(giving(57)));
        QCOMPARE(dialog()->printer()->title(), QStringLiteral("Corte — LP-62N"));
        QCOMPARE(button("dadi-cut-labels-main")->text(), QStringLiteral("Start and print"));
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::done; }));

        // After the start the labels are asked for by print_id, no longer by ticket_id, so the
        // earlier preview is not what gets printed. The label language stays jp although the
        // screen is in English.
        QCOMPARE(pdfQueries().constLast(),
                 QStringLiteral("kind=cut_labels&label_lang=jp&step_key=cut&print_id=57"));
        QCOMPARE(m_labelCalls.size(), 1);
        QCOMPARE(m_labelCalls[0].value("ip").toString(), QStringLiteral("192.168.0.31"));
        // The whole PDF goes out in one call with one copy; the number of labels comes from its
        // pages, not from the copies.
        QCOMPARE(m_labelCalls[0].value("copies").toInt(), 1);
        QCOMPARE(m_labelCalls[0].value("title").toString(),
                 QStringLiteral("Cut labels OS-1001 · Base frame"));
        // The use of a printer is saved once, after a successful print. failedPrintAfterStart
        // checks that a failed one sends no POST.
        QCOMPARE(printerPosts().size(), 1);
        QVERIFY(printerPosts()[0].startsWith("action=save&id=3&used=1&device="));
        QCOMPARE(m_marks.size(), 1);
        QCOMPARE(m_marks[0].printId, 57);
        // The count reported is that of the PDF's 5 pages, not the 6 given in the setup.
        QCOMPARE(m_marks[0].labels, 5);
        QCOMPARE(m_marks[0].printer, QStringLiteral("Corte — LP-62N"));
        QCOMPARE(shown("dadi-cut-labels-status-text"),
                 QStringLiteral("Printed ✓ — 5 labels on Corte — LP-62N at 14:05"));
        QVERIFY(button("dadi-cut-labels-reprint")->isVisible());
        QVERIFY(!button("dadi-cut-labels-main")->isVisible());
        button("dadi-cut-labels-done-close")->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::printed);
    }

    // A start that gives 0 has no print job to fetch for, so the PDF already loaded for the
    // preview is printed. That leaves one PDF request in total and nothing to mark as printed.
    void startWithoutJobPrintsPreview()
    {
        startEnv();
        answerLabels(KChannelReply::success(true));
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup(giving(0)));
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::done; }));
        QCOMPARE(pdfQueries().size(), 1);
        QCOMPARE(m_labelCalls.size(), 1);
        QVERIFY(m_marks.isEmpty());

        // The printer left the registry: Print again asks for one.
        m_rows = R"({"ok":true,"printers":[]})";
        // The refresh has to be awaited, because the dialog loses its printer only once the new,
        // empty list has been read.
        kAwait(dialog()->picker()->refresh());
        QVERIFY(!dialog()->printer());
        button("dadi-cut-labels-reprint")->click();
        // Checked without waiting: with no printer chosen, the click fails at once and never
        // reaches the channel, so the number of calls stays at 1.
        QCOMPARE(dialog()->phase(), DadiCutLabelsDialog::Phase::failed);
        QCOMPARE(dialog()->message(), QStringLiteral("Choose the printer in the list."));
        QCOMPARE(m_labelCalls.size(), 1);
        dialog()->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))->click();
        // The outcome follows the phase at closing. The first print succeeded, but the dialog now
        // shows a failure, so it reports closed and not printed.
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::closed);
    }

    // A failed start must end the same way from both buttons. The last row shows that 0 counts as
    // a successful start, unlike nullopt.
    void startFailsAndStartOnly_data()
    {
        QTest::addColumn<bool>("printing");
        QTest::addColumn<bool>("startGives");
        QTest::newRow("start and print, start fails") << true << false;
        QTest::newRow("start without printing, start fails") << false << false;
        QTest::newRow("start without printing gives 0") << false << true;
    }
    void startFailsAndStartOnly()
    {
        QFETCH(bool, printing);
        QFETCH(bool, startGives);
        startEnv();
        answerLabels(KChannelReply::success(true));
        const std::optional<qint64> given = startGives ? std::optional<qint64>(0) : std::nullopt;
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup(giving(given)));
        button(printing ? "dadi-cut-labels-main" : "dadi-cut-labels-start-only")->click();
        // A successful start without printing closes the dialog by itself, so awaiting the task is
        // enough and no close button is pressed.
        if (startGives) {
            QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::startedOnly);
            QVERIFY(m_labelCalls.isEmpty());
            return;
        }
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::failed; }));
        QCOMPARE(
            shown("dadi-cut-labels-status-text"),
            QStringLiteral(
                "Not printed\nThe step was not started. Check the message on screen and retry."));
        // Nothing has started, so the whole offer stays: the main button still starts and prints,
        // starting alone remains possible, and leaving is still called Cancel.
        QCOMPARE(button("dadi-cut-labels-main")->text(), QStringLiteral("Start and print"));
        QVERIFY(button("dadi-cut-labels-start-only")->isVisible());
        QCOMPARE(button("dadi-cut-labels-dismiss")->text(), QStringLiteral("Cancel"));
        QVERIFY(m_labelCalls.isEmpty());
        // The step never started: choosing a printer clears the failure.
        QTest::mouseClick(dialog()->findChild<QWidget *>(QStringLiteral("dadi-printer-tile")),
                          Qt::LeftButton);
        QCOMPARE(dialog()->phase(), DadiCutLabelsDialog::Phase::ready);
        dialog()->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::cancelled);
    }

    // Recording the print is a last step that may fail: the labels are already out, so an
    // exception from markPrinted must leave the dialog in its done phase with the outcome printed.
    void markPrintedFailureIgnored()
    {
        startEnv();
        answerLabels(KChannelReply::success(true));
        DadiCutLabelsSetup setup = beforeStartSetup({});
        setup.stepKey.clear();
        setup.printId = 57;
        setup.markPrinted = [](qint64, int, QString) { return cutRefuseMark(); };
        QCoro::Task<std::optional<CutLabelsOutcome>> opened = openReady(std::move(setup));
        QCOMPARE(button("dadi-cut-labels-main")->text(), QStringLiteral("Print now"));
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::done; }));
        QCOMPARE(m_labelCalls.size(), 1);
        dialog()->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::printed);
    }

    // Here the step starts and only the print fails. The start cannot be taken back, so the dialog
    // offers Close instead of Cancel, a retry instead of a start, and hides the button for
    // starting alone.
    void failedPrintAfterStart()
    {
        startEnv();
        answerLabels(KChannelReply::error(QStringLiteral("BROTHER_STOPPED"), QString()));
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup(giving(57)));
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::failed; }));
        QCOMPARE(shown("dadi-cut-labels-status-text"),
                 QStringLiteral("Not printed\n%1\nThe step has started and stays marked \"labels "
                                "not printed\" until they print.")
                     .arg(DadiCutLabelsDialog::reason(QStringLiteral("BROTHER_STOPPED"))));
        // Neither the print nor the printer's use is recorded, since both follow only a successful
        // print.
        QVERIFY(m_marks.isEmpty());
        QVERIFY(printerPosts().isEmpty());
        QCOMPARE(button("dadi-cut-labels-dismiss")->text(), QStringLiteral("Close"));
        QCOMPARE(button("dadi-cut-labels-main")->text(), QStringLiteral("Try again"));
        QVERIFY(!button("dadi-cut-labels-start-only")->isVisible());
        // A printer change after a started step keeps the failure on screen.
        QTest::mouseClick(dialog()->findChild<QWidget *>(QStringLiteral("dadi-printer-tile")),
                          Qt::LeftButton);
        // Differs from a failed start, where the same click returns the dialog to ready: the
        // message that labels are still missing must not vanish with a printer change.
        QCOMPARE(dialog()->phase(), DadiCutLabelsDialog::Phase::failed);
        button("dadi-cut-labels-dismiss")->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::closed);
    }

    // Covers how the last line of the message is built from the code and the message of a failed
    // call, for each way the channel can answer or stay without a handler.
    void failureMessages_data()
    {
        QTest::addColumn<int>("handler"); // 0: none, 1: error reply, 2: answers false
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        const QString generic =
            QStringLiteral("Could not print. Check the printer, roll and connection.");
        QTest::newRow("channel lost") << 1 << "BROTHER_CHANNEL_LOST"
                                      << ""
                                      << "The printer did not respond. Check power and the network "
                                         "(or the USB cable).\n(BROTHER_CHANNEL_LOST)";
        // A message that differs from the code is added after it, giving "(USB_NOT_FOUND · gone)";
        // with an empty message, as in the row before, the code stands alone.
        QTest::newRow("usb gone") << 1 << "USB_NOT_FOUND"
                                  << "gone"
                                  << "The USB printer was unplugged. Plug it back and search "
                                     "again.\n(USB_NOT_FOUND · gone)";
        // A message that only repeats the code is shown once. The text also warns against printing
        // again, because the queued labels will still come out.
        QTest::newRow("message same as code") << 1 << "CUPS_QUEUED"
                                              << "CUPS_QUEUED"
                                              << "The labels are queued and print when the printer "
                                                 "responds. Do not print again.\n(CUPS_QUEUED)";
        // A reply of false is not a channel error and brings no code, so the dialog supplies
        // PRINT_FAILED itself.
        QTest::newRow("send false") << 2 << ""
                                    << "" << generic + "\n(PRINT_FAILED)";
        // Without a handler there is no code either, and the text about the missing implementation
        // takes its place in the parentheses.
        QTest::newRow("no handler") << 0 << ""
                                    << ""
                                    << generic + "\n(No implementation found for method printLabel "
                                                 "on channel velmar.dadi/printers)";
    }
    void failureMessages()
    {
        QFETCH(int, handler);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        startEnv();
        if (handler == 1)
            answerLabels(KChannelReply::error(code, message));
        else if (handler == 2)
            answerLabels(KChannelReply::success(false));
        DadiCutLabelsSetup setup = beforeStartSetup({});
        setup.stepKey.clear();
        setup.printId = 9;
        QCoro::Task<std::optional<CutLabelsOutcome>> opened = openReady(std::move(setup));
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::failed; }));
        QCOMPARE(dialog()->message(), expected);
        button("dadi-cut-labels-dismiss")->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::closed);
    }

    // Each row gives a code and the start of its message. Several codes share one text, for
    // example BROTHER_UNREACHABLE, IPP_HTTP and BROTHER_SendTimeout all say that the printer did
    // not respond.
    void reasonTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::newRow("media") << "BROTHER_MEDIA_MISMATCH"
                               << "The installed roll";
        QTest::newRow("aborted") << "BROTHER_JOB_ABORTED"
                                 << "The Brother reports an error";
        QTest::newRow("unreachable") << "BROTHER_UNREACHABLE"
                                     << "The printer did not respond";
        QTest::newRow("ipp") << "IPP_HTTP"
                             << "The printer did not respond";
        QTest::newRow("open") << "BROTHER_OpenStreamFailure"
                              << "The printer did not respond";
        QTest::newRow("timeout") << "BROTHER_SendTimeout"
                                 << "The printer did not respond";
        QTest::newRow("usb permission") << "USB_PERMISSION"
                                        << "Android did not allow USB";
        // The last two rows fall through to the general text. USB_CHANNEL shows that the word
        // CHANNEL alone does not select the "did not respond" message that BROTHER_CHANNEL_LOST
        // gets.
        QTest::newRow("other brother") << "BROTHER_LOW_BATTERY"
                                       << "Could not print";
        QTest::newRow("not brother, channel") << "USB_CHANNEL"
                                              << "Could not print";
    }
    void reasonTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, start);
        // No dialog is opened; the environment is started for its language, since the expected
        // texts are in English.
        startEnv();
        const QString text = DadiCutLabelsDialog::reason(code);
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("\n(") + code + QLatin1Char(')')));
    }

    // With a printed text in the setup the main button offers to print again instead of "Print
    // now". There is no step to start, so the button for starting alone is hidden.
    void reprintCase()
    {
        startEnv("pt");
        answerLabels(KChannelReply::success(true));
        DadiCutLabelsSetup setup = beforeStartSetup({});
        setup.stepKey.clear();
        setup.printId = 57;
        setup.printedText = QStringLiteral("Impresso 10:02");
        QCoro::Task<std::optional<CutLabelsOutcome>> opened = openReady(std::move(setup));
        // An existing print job is asked for by its id alone: the setup still holds ticket 42, but
        // no ticket_id is sent.
        QCOMPARE(pdfQueries(), QStringList{"kind=cut_labels&label_lang=jp&print_id=57"});
        QCOMPARE(button("dadi-cut-labels-dismiss")->text(), QStringLiteral("Fechar"));
        QCOMPARE(button("dadi-cut-labels-main")->text(), QStringLiteral("Imprimir de novo"));
        QVERIFY(!button("dadi-cut-labels-start-only")->isVisible());
        QCOMPARE(shown("dadi-cut-labels-printed"), QStringLiteral("Impresso 10:02"));
        auto *note = dialog()->findChild<QLabel *>(QStringLiteral("dadi-cut-labels-printed"));
        QCOMPARE(note->palette().color(QPalette::WindowText), QColor(0x16, 0x65, 0x34));
        button("dadi-cut-labels-dismiss")->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::closed);
    }

    // A preview that cannot be read must not block printing. The count falls back to the setup's 6
    // and the main button fetches the PDF again, which makes two requests.
    void brokenPreviewStillPrints()
    {
        startEnv();
        answerLabels(KChannelReply::success(true));
        m_broken = true;
        DadiCutLabelsSetup setup = beforeStartSetup({});
        setup.stepKey.clear();
        setup.printId = 57;
        QCoro::Task<std::optional<CutLabelsOutcome>> opened = openReady(std::move(setup));
        QVERIFY(shown("dadi-cut-labels-preview-error")
                    .startsWith(QStringLiteral("Could not build the preview.")));
        QCOMPARE(shown("dadi-cut-labels-count"), QStringLiteral("6 labels"));
        m_broken = false;
        button("dadi-cut-labels-main")->click();
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::done; }));
        QCOMPARE(pdfQueries().size(), 2);
        QCOMPARE(m_labelCalls.size(), 1);
        // Without a preview the ticket's own number is reported.
        QCOMPARE(m_marks.size(), 1);
        // The second PDF has 5 pages, yet 6 is reported, because the count is taken from the
        // preview or, failing that, from the setup.
        QCOMPARE(m_marks[0].labels, 6);
        button("dadi-cut-labels-done-close")->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::printed);
    }

    // The two widths sit on either side of the limit: 820 is the first that places the picker
    // beside the preview, and 819 still stacks them.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("820") << 820 << true;
        QTest::newRow("819") << 819 << false;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        startEnv("en", QSize(width, 900));
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup(giving(0)));
        DadiPrinterPicker *picker = dialog()->picker();
        QWidget *preview =
            dialog()->findChild<QWidget *>(QStringLiteral("dadi-cut-labels-preview"));
        // Positions mean something only after the layout has run, so both parts must be visible
        // before they are measured.
        QVERIFY(kWaitFor([&] { return picker->isVisible() && preview->isVisible(); }));
        const QPoint pickerAt = picker->mapTo(dialog(), QPoint(0, 0));
        const QPoint previewAt = preview->mapTo(dialog(), QPoint(0, 0));
        // Each comparison is checked against both layouts: side by side, the picker begins past
        // the preview's right edge and not below it; stacked, the reverse must hold.
        QCOMPARE(pickerAt.x() > previewAt.x() + preview->width(), sideBySide);
        QCOMPARE(pickerAt.y() > previewAt.y() + preview->height(), !sideBySide);
        QCOMPARE(picker->compact(), !sideBySide);
        dialog()->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))->click();
        QVERIFY(kAwait(std::move(opened)) == CutLabelsOutcome::cancelled);
    }

    // The gate holds the start open, so the starting phase lasts while every control that could
    // close the dialog or change the choice is checked.
    void busyRefusesBackAndClose()
    {
        startEnv();
        const KCompletion<std::optional<qint64>> gate;
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup([gate] { return cutHeld(gate); }));
        button("dadi-cut-labels-start-only")->click();
        QCOMPARE(dialog()->phase(), DadiCutLabelsDialog::Phase::starting);
        QVERIFY(!dialog()
                     ->findChild<QToolButton *>(QStringLiteral("dadi-cut-labels-close"))
                     ->isVisible());
        QVERIFY(!button("dadi-cut-labels-dismiss")->isEnabled());
        QVERIFY(!button("dadi-cut-labels-main")->isEnabled());
        QVERIFY(!dialog()->picker()->choiceEnabled());
        QVERIFY(
            !dialog()->findChild<QComboBox *>(QStringLiteral("dadi-cut-labels-lang"))->isEnabled());
        QCOMPARE(shown("dadi-cut-labels-status-text"), QStringLiteral("Starting the step…"));
        // Escape must do nothing while the step is starting. Settling gives a wrong close time to
        // happen before the dialog is looked up again.
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(kSettle());
        QVERIFY(dialog() != nullptr);
        gate.complete(std::nullopt);
        QVERIFY(kWaitFor([&] { return dialog()->phase() == DadiCutLabelsDialog::Phase::failed; }));
        // Back closes an idle dialog without an outcome.
        QTest::keyClick(dialog(), Qt::Key_Escape);
        // Escape leaves the task without a value, while the close button gives a named outcome
        // such as cancelled; callers have to handle both.
        QVERIFY(!kAwait(std::move(opened)).has_value());
    }

    // The number after the colon is the ticket. The suffix "-reprint" selects the case without a
    // start, which also drops step_key from the query.
    void routeOpensTheDialog_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("startOffered");
        QTest::newRow("before the start")
            << "dadi_cut_labels:42"
            << "kind=cut_labels&label_lang=jp&step_key=cut&ticket_id=42" << true;
        QTest::newRow("reprint") << "dadi_cut_labels:42-reprint"
                                 << "kind=cut_labels&label_lang=jp&ticket_id=42" << false;
    }
    void routeOpensTheDialog()
    {
        QFETCH(QString, route);
        QFETCH(QString, query);
        QFETCH(bool, startOffered);
        startEnv();
        // The task from the navigation is detached because no outcome is read here; the empty
        // overlay list at the end shows that the dialog has closed.
        kDetach(KNav::instance().open(route), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return dialog() && !dialog()->loading(); }));
        QCOMPARE(pdfQueries(), QStringList{query});
        QCOMPARE(dialog()->beforeStart(), startOffered);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }

    // Dismissing all overlays closes the dialog even while it is starting, which Escape cannot do.
    // A start that completes afterwards must neither fetch nor print.
    void closedWhileStarting()
    {
        startEnv();
        const KCompletion<std::optional<qint64>> gate;
        QCoro::Task<std::optional<CutLabelsOutcome>> opened =
            openReady(beforeStartSetup([gate] { return cutHeld(gate); }));
        button("dadi-cut-labels-main")->click();
        m_env->overlays()->dismissAll();
        QVERIFY(!kAwait(std::move(opened)).has_value());
        // A successful start with a print job is the telling case, as it would normally lead on to
        // a fetch and a print. The one PDF request counted below is the preview's.
        gate.complete(57);
        QVERIFY(kSettle());
        QVERIFY(m_labelCalls.isEmpty());
        QCOMPARE(pdfQueries().size(), 1);
    }
};

// Supplies main and runs the private slots as tests. The moc file is included after it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestDadiCutLabels)
#include "tst_dadi_cut_labels.moc"
