#include "screen_test_env.h"

#include "manual_clock.h"

#include "core/platform_channels.h"
#include "core/prefs.h"
#include "dadi/dadi_print.h"
#include "dadi/dadi_printers.h"
#include "dadi/model/dadi_api.h"
#include "viewers/platform_print.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kJob = QStringLiteral("/api/mobile/v1/print_job.php");
const QString kPrinters = QStringLiteral("/api/mobile/v1/printers.php");
const QString kPdf = QStringLiteral("/api/mobile/v1/print_pdf.php");
const QString kChannelName = QStringLiteral("velmar.dadi/printers");

// Pages are drawn straight into `bytes` through the buffer, which gives the page counter a file as
// Qt really writes it.
QByteArray writerPdf(int pages)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // This scope ends the painter first and the writer second, so the closing part of the PDF
        // is in the buffer before it is returned.
        QPdfWriter writer(&out);
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // A new writer already stands on its first page, so 3 pages need only two breaks.
            if (i > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("page %1").arg(i + 1));
        }
    }
    return bytes;
}

// Gives the code of a `DadiPrintError`, "other: " and the text for another standard exception, and
// an empty string for a null pointer, so "no error" can be compared too. `message` is written only
// for a `DadiPrintError` and otherwise keeps what it held before.
QString printErrorCode(std::exception_ptr error, QString *message = nullptr)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DadiPrintError &e) {
        if (message)
            *message = e.message();
        return e.code();
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return QString();
}

// A snapshot of the label files in the shared temp directory. Tests compare two snapshots rather
// than expect an empty list, so older files do no harm, but another process that makes such files
// in between would disturb them.
QStringList labelFilesNow()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("dadi-label-*.pdf")}, QDir::Files);
}

// Builds a registry row from text pairs. Numbers are text here as well, as in {"id", "4"}, and
// values are read as UTF-8, so they may hold accents.
DadiPrinterRow row(std::initializer_list<std::pair<const char *, const char *>> values)
{
    DadiPrinterRow r;
    for (const auto &[k, v] : values)
        r.insert(QString::fromLatin1(k), QString::fromUtf8(v));
    return r;
}

/// A fake spooler on PATH: `lp` records its arguments and locale and answers with `lpOut` (or
/// fails with `lpErr`); `lpstat` lists "Q-5 ana 1024" for its first `listedTimes` calls.
class FakeSpooler {
public:
    // `lpOut` and `lpErr` land inside single quotes as the format of the shell's `printf`. A "\\n"
    // in the C++ text therefore becomes a line break when the script runs, while a quote or a
    // percent sign in them would change the script.
    FakeSpooler(const QString &lpOut, int lpExit, const QString &lpErr, int listedTimes)
    {
        const QString bin = m_dir.path();
        write(QStringLiteral("lp"),
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/lp.args'\n"
                             "echo \"$LANG $LC_ALL\" > '%1/lp.env'\n"
                             "printf '%2'\nprintf '%3' >&2\nexit %4\n")
                  .arg(bin, lpOut, lpErr)
                  .arg(lpExit));
        // Each call is a new process, so the count is kept in a file that starts from 0 when
        // missing. With `listedTimes` 2, calls 1 and 2 list the jobs and call 3 prints nothing,
        // which reads as the job having left the queue.
        write(QStringLiteral("lpstat"),
              QStringLiteral(
                  "#!/bin/sh\nn=$(cat '%1/count' 2>/dev/null || echo 0)\nn=$((n+1))\n"
                  "echo $n > '%1/count'\nprintf '%s\\n' \"$@\" > '%1/lpstat.args'\n"
                  "if [ $n -le %2 ]; then echo 'Q-5 ana 1024 Thu 17 Dec'; echo 'Q-51 ze 1'; fi\n"
                  "exit 0\n")
                  .arg(bin)
                  .arg(listedTimes));
        // The old value is kept for the destructor. The script directory goes in front, so these
        // scripts win over real commands of the same name while `cat` is still found further on.
        m_path = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + m_path);
    }
    // The body runs before `m_dir` is destroyed, so PATH stops naming the directory before it is
    // deleted.
    ~FakeSpooler() { qputenv("PATH", m_path); }

    // The script writes one argument per line. Empty lines are dropped, so an empty argument would
    // vanish and shift the positions of those after it.
    [[nodiscard]] QStringList lpArgs() const
    {
        return read(QStringLiteral("lp.args")).split('\n', Qt::SkipEmptyParts);
    }
    // LANG and LC_ALL as `lp` saw them, parted by a space.
    [[nodiscard]] QString lpEnv() const { return read(QStringLiteral("lp.env")).trimmed(); }
    // Zero when `lpstat` never ran, because the missing count file reads as empty text.
    [[nodiscard]] int lpstatCalls() const
    {
        return read(QStringLiteral("count")).trimmed().toInt();
    }
    [[nodiscard]] QStringList lpstatArgs() const
    {
        return read(QStringLiteral("lpstat.args")).split('\n', Qt::SkipEmptyParts);
    }

private:
    // QVERIFY returns from the function it stands in, which is why this one returns void. A
    // failure here marks the test as failed but does not stop the constructor.
    void write(const QString &name, const QString &script) const
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Without the execute bit the shell scripts could not be started through PATH.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    // A file that was never written gives an empty string, so the readers above report "not
    // called" instead of failing.
    [[nodiscard]] QString read(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Holds the scripts and what they record, and removes both when the spooler goes out of scope.
    QTemporaryDir m_dir;
    QByteArray m_path;
};

/// Runs a spooler task on the manual clock: whenever it waits, moves the clock on by the
/// poll interval, until it completes.
template <typename T>
std::exception_ptr runOnClock(KManualClock &clock, QCoro::Task<T> task, std::optional<T> *result)
{
    // The task's exception is kept here and returned, and `result` stays unset in that case. A
    // null return means the task completed with a value.
    std::exception_ptr error;
    bool done = false;
    // The lambda has a name because its coroutine reads the captures through the closure object,
    // which must live until the coroutine ends.
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            *result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    // A QCoro task starts at once, so this already runs up to the first point where it has to
    // wait.
    QCoro::Task<void> running = runner();
    while (!done) {
        // The scripts are real processes that take real time, so the loop waits up to 10 seconds
        // for the task to end or to set a timer on the manual clock.
        if (!kWaitFor([&] { return done || clock.activeTimers() > 0; }, 10000))
            break;
        // The wait may have ended because the task is done. Moving the clock then would add an
        // interval that nobody waited for and spoil the tests that check the total time.
        if (!done)
            clock.advance(LinuxCups::kPollEvery);
    }
    // The runner writes to locals of this function, so it has to be finished before they go away.
    kAwait(std::move(running));
    return error;
}

} // namespace

/// The floor's printing service: page counting, where `send` routes a PDF (server print jobs,
/// the label channel, the spooler, the desktop dialog), the spooler's waiting, the printer
/// registry and the print texts, against a loopback workspace server.
class TestDadiPrint : public QObject {
    Q_OBJECT
private:
    // Made anew in `init` and dropped in `cleanup`, so requests and answers on the loopback server
    // do not carry over between tests.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The PDF and job name of each call to the fake desktop dialog, in call order.
    QList<std::pair<QByteArray, QString>> m_printed;

    KLoopbackServer &server() { return *m_env->server; }

private Q_SLOTS:
    // The dialog hook, the channel handlers and the remembered texts outlive a test object's
    // environment, so they are put into a known state before each test. The fake dialog answers
    // true, as if the user had printed.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_printed.clear();
        DadiPlatformPrint::setPrint(
            [this](QWidget *, QByteArray pdf, QString job) -> QCoro::Task<bool> {
                m_printed.append({pdf, job});
                co_return true;
            });
        KPlatformChannels::instance().clear();
        DadiPrint::forgetTexts();
    }
    // Qt Test runs this after a failed test too. That matters for the clock hook, which refers to
    // a clock on the test's own stack: left in place, it would read a destroyed object in a later
    // test.
    void cleanup()
    {
        DadiPlatformPrint::setPrint({});
        LinuxCups::setClock({});
        KPlatformChannels::instance().clear();
        m_env.reset();
    }

    // Small hand-written PDF fragments, each with one feature that the page counter has to read
    // correctly, then one real file and one very long input.
    void pageCount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pages");
        QTest::newRow("type first")
            << QByteArray("1 0 obj <</Type /Pages /Count 12>> endobj") << 12;
        QTest::newRow("count first")
            << QByteArray("1 0 obj <</Count 12 /Type/Pages>> endobj") << 12;
        // Two page tree nodes, the second with its keys in another order. The larger count, 12
        // rather than 3, is the one for the whole document.
        QTest::newRow("largest tree") << QByteArray("<</Type /Pages /Count 3 /Kids [4 0 R]>>\n"
                                                    "<</Kids [1 0 R] /Type /Pages /Count 12>>")
                                      << 12;
        // The tree has no count, so the page objects are counted. "/Type /Pages" must not be taken
        // for a page: four are expected here, not five.
        QTest::newRow("page objects only")
            << QByteArray("<</Type /Pages /Kids []>> <</Type /Page>> <</Type/Page /Parent 1 0 R>>"
                          " <</Type /Page>> <</Type /Page>>")
            << 4;
        // The count stands after the closing brackets, so it belongs to no page tree and must be
        // ignored.
        QTest::newRow("count outside the dictionary")
            << QByteArray("<</Type /Pages>> /Count 9") << 0;
        QTest::newRow("neither") << QByteArray("%PDF-1.4 nothing here") << 0;
        QTest::newRow("written") << writerPdf(3) << 3;
        QByteArray hostile;
        // The text is 12 bytes long, so it is added 699051 times until the size passes 8 MiB. No
        // dictionary ever opens or closes, so a search that ran on to the end from each match
        // would take very long here.
        while (hostile.size() < 8 * 1024 * 1024)
            hostile += "/Type/Pages ";
        QTest::newRow("hostile run") << hostile << 0;
    }
    void pageCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pages);
        QCOMPARE(DadiPrint::pdfPageCount(bytes), pages);
    }

    // A network office printer prints through a job on the server, which needs the printer's
    // registry id. The test goes from no id to an accepted job and then to two kinds of refusal.
    void officePrinterGoesThroughPrintJobs()
    {
        DadiPrintChoice choice;
        choice.printer = DadiPrinter(QStringLiteral("network"), QStringLiteral("10.0.0.5"),
                                     QStringLiteral("office"), QStringLiteral("M404"));
        QCOMPARE(
            printErrorCode(kAwaitError(DadiPrint::send("%PDF-1", choice, QStringLiteral("t")))),
            QStringLiteral("PRINTER_NOT_REGISTERED"));
        // The missing id is found before anything is sent.
        QVERIFY(server().requestsTo(kJob).isEmpty());

        int calls = 0;
        // Answers by call number: the first is accepted, the second is a 200 that says ok is false
        // and gives an error, the third is a plain 403 without an error text.
        server().on("POST", kJob, [&calls](const KLocalHttpRequest &) {
            return ++calls == 1 ? KScript::json(200, R"({"ok":true})")
                   : calls == 2 ? KScript::json(200, R"({"ok":false,"error":"offline"})")
                                : KScript::json(403, R"({"ok":false})");
        });
        // The id is all that changes compared with the refused call above.
        choice.printer->registryId = 7;
        QVERIFY(kAwait(DadiPrint::send("%PDF-1.4 doc", choice, QStringLiteral("stock-12"))));
        const auto sent = server().lastTo(kJob);
        QVERIFY(sent);
        const QByteArray body = sent->body;
        QVERIFY(sent->header("Content-Type").startsWith("multipart/form-data"));
        // A multipart field has an empty line between its header and its value, hence the double
        // line breaks. One copy is sent because the choice leaves `copies` at its default.
        for (const char *part :
             {"name=\"registry_id\"\r\n\r\n7\r\n", "name=\"copies\"\r\n\r\n1\r\n",
              "name=\"title\"\r\n\r\nstock-12\r\n", "name=\"pdf\"; filename=\"document.pdf\""})
            QVERIFY2(body.contains(part), part);
        QVERIFY(body.contains("%PDF-1.4 doc"));

        QString message;
        QCOMPARE(
            printErrorCode(kAwaitError(DadiPrint::send("%PDF-1", choice, QString())), &message),
            QStringLiteral("SERVER_PRINT_FAILED"));
        // The server's own error text is used when there is one. The 403 below has none, so the
        // status becomes the message.
        QCOMPARE(message, QStringLiteral("offline"));
        QCOMPARE(
            printErrorCode(kAwaitError(DadiPrint::send("%PDF-1", choice, QString())), &message),
            QStringLiteral("SERVER_PRINT_FAILED"));
        QCOMPARE(message, QStringLiteral("403"));
    }

    // Covers the four outcomes of the label channel: an error reply, true, false and no handler at
    // all. The PDF travels as a path to a temporary file, not as bytes.
    void labelPrintsThroughTheChannel()
    {
        const QStringList before = labelFilesNow();
        QVariantMap seen;
        bool fileThere = false;
        // The handler captures this by reference, so assigning a new reply later changes the
        // answer without installing the handler again.
        KChannelReply answer =
            KChannelReply::error(QStringLiteral("USB_NOT_FOUND"), QStringLiteral("gone"));
        KPlatformChannels::instance().setHandler(kChannelName, [&](const QString &method,
                                                                   const QVariant &arguments) {
            if (method != QLatin1String("printLabel"))
                return KChannelReply::notImplemented();
            seen = arguments.toMap();
            // The file has to be read inside the handler, since it is gone once `send` has
            // finished. It must also not be readable by the group or by others.
            QFile file(seen.value(QStringLiteral("path")).toString());
            fileThere = file.open(QIODevice::ReadOnly) && file.readAll() == "%PDF-label" &&
                        !(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
            return answer;
        });
        DadiPrintChoice choice;
        // Address and USB path are both set on purpose: the USB path wins, and the address is not
        // passed on at all.
        choice.ip = QStringLiteral("192.168.0.9");
        choice.usb = QStringLiteral("/dev/bus/usb/001/004");
        choice.roll = QStringLiteral("black_red");
        choice.copies = 2;
        // The code of the channel's error reply becomes the code of the print error unchanged.
        QCOMPARE(printErrorCode(
                     kAwaitError(DadiPrint::send("%PDF-label", choice, QStringLiteral("rcv")))),
                 QStringLiteral("USB_NOT_FOUND"));
        QVERIFY(fileThere);
        QCOMPARE(seen.value(QStringLiteral("usb")).toString(), choice.usb);
        QVERIFY(!seen.contains(QStringLiteral("ip")));
        QCOMPARE(seen.value(QStringLiteral("copies")).toInt(), 2);
        QCOMPARE(seen.value(QStringLiteral("roll")).toString(), QStringLiteral("black_red"));
        QCOMPARE(seen.value(QStringLiteral("title")).toString(), QStringLiteral("rcv"));
        QVERIFY(QFileInfo(seen.value(QStringLiteral("path")).toString())
                    .fileName()
                    .startsWith(QStringLiteral("dadi-label-")));
        // The temporary file is removed even though the print failed.
        QCOMPARE(labelFilesNow(), before);

        choice.usb.clear();
        answer = KChannelReply::success(true);
        QVERIFY(kAwait(DadiPrint::send("%PDF-label", choice, QStringLiteral("rcv"))));
        QCOMPARE(seen.value(QStringLiteral("ip")).toString(), choice.ip);
        // A false reply is a result and not an error, so `send` returns false without throwing.
        answer = KChannelReply::success(false);
        QVERIFY(!kAwait(DadiPrint::send("%PDF-label", choice, QStringLiteral("rcv"))));

        // With no handler left, the failure is an exception of another type than `DadiPrintError`,
        // which the "other: " prefix shows. The label file still has to be removed.
        KPlatformChannels::instance().clear();
        const std::exception_ptr missing =
            kAwaitError(DadiPrint::send("%PDF-label", choice, QString()));
        QVERIFY(printErrorCode(missing).startsWith(QStringLiteral("other: ")));
        QCOMPARE(labelFilesNow(), before);
    }

    // Two choices end in the desktop dialog: one with nothing set, and an office printer on USB
    // that has neither a queue nor a device path. Neither may cause a request to the server.
    void desktopDialogWithoutAPrinter()
    {
        QVERIFY(
            kAwait(DadiPrint::send("%PDF-plain", DadiPrintChoice{}, QStringLiteral("stock-12"))));
        DadiPrintChoice usbOffice;
        usbOffice.printer = DadiPrinter(QStringLiteral("usb"), QString(), QStringLiteral("office"),
                                        QStringLiteral("DeskJet 2700"));
        QVERIFY(kAwait(DadiPrint::send("%PDF-usb", usbOffice, QStringLiteral("nota"))));
        QCOMPARE(m_printed.size(), 2);
        QCOMPARE(m_printed[0],
                 std::make_pair(QByteArray("%PDF-plain"), QStringLiteral("stock-12")));
        QCOMPARE(m_printed[1].second, QStringLiteral("nota"));
        QVERIFY(server().requests().isEmpty());
    }

    // Follows a job from `lp` to its disappearance from the `lpstat` list, which is the sign that
    // it was printed.
    void spoolerWaitsForTheJobToLeave()
    {
        KManualClock clock;
        LinuxCups::setClock([&clock] { return clock.now(); });
        // Listed for two calls, the job is missing on the third. That gives three calls, and the
        // clock ends at three poll intervals rather than two.
        FakeSpooler spooler(QStringLiteral("request id is Q-5 (1 file(s))\\n"), 0, QString(), 2);
        std::optional<bool> printed;
        const std::exception_ptr error =
            runOnClock(clock,
                       LinuxCups::printPdf(QStringLiteral("Brother"), QStringLiteral("/tmp/x.pdf"),
                                           1, QStringLiteral("nota")),
                       &printed);
        QVERIFY(!error);
        QVERIFY(printed && *printed);
        QCOMPARE(spooler.lpstatCalls(), 3);
        QCOMPARE(clock.now().count(), (3 * LinuxCups::kPollEvery).count());
        // The list is asked for this one queue only.
        QCOMPARE(spooler.lpstatArgs(),
                 (QStringList{QStringLiteral("-o"), QStringLiteral("Brother")}));
        // Both variables are set to C, so `lp` answers in one known language and the request id
        // can be found in its text.
        QCOMPARE(spooler.lpEnv(), QStringLiteral("C C"));
        QCOMPARE(spooler.lpArgs(),
                 (QStringList{"-d", "Brother", "-n", "1", "-t", "nota", "/tmp/x.pdf"}));
    }

    // Copies are kept within 1 to 99, so 0 becomes 1 and 150 becomes 99. An empty title is
    // replaced by a fixed one.
    void spoolerArguments_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("copiesArg");
        QTest::addColumn<QString>("titleArg");
        QTest::newRow("no copies")
            << 0 << QStringLiteral("a") << QStringLiteral("1") << QStringLiteral("a");
        QTest::newRow("too many") << 150 << QStringLiteral("b") << QStringLiteral("99")
                                  << QStringLiteral("b");
        QTest::newRow("no title") << 3 << QString() << QStringLiteral("3")
                                  << QStringLiteral("DADI");
    }
    void spoolerArguments()
    {
        QFETCH(int, copies);
        QFETCH(QString, title);
        QFETCH(QString, copiesArg);
        QFETCH(QString, titleArg);
        // This output names no request id, so there is no job to follow. The print counts as done
        // at once, `lpstat` is never called and no manual clock is needed.
        FakeSpooler spooler(QStringLiteral("printing\\n"), 0, QString(), 0);
        QVERIFY(kAwait(
            LinuxCups::printPdf(QStringLiteral("Q"), QStringLiteral("/tmp/f.pdf"), copies, title)));
        const QStringList args = spooler.lpArgs();
        // The arguments are -d, queue, -n, copies, -t, title and file, so copies are at index 3
        // and the title at index 5.
        QCOMPARE(args.value(3), copiesArg);
        QCOMPARE(args.value(5), titleArg);
        QCOMPARE(spooler.lpstatCalls(), 0);
    }

    void spoolerFailuresThroughSend()
    {
        const QStringList before = labelFilesNow();
        DadiPrintChoice choice;
        // A queue name alone is enough to route the PDF to the spooler.
        choice.queue = QStringLiteral("Brother");
        {
            // The scopes matter: this spooler has to put PATH back before the next one saves it.
            FakeSpooler spooler(QString(), 1, QStringLiteral("lp: error\\n"), 0);
            QString message;
            QCOMPARE(
                printErrorCode(kAwaitError(DadiPrint::send("%PDF-q", choice, QString())), &message),
                QStringLiteral("CUPS_FAILED"));
            // The error output of `lp` becomes the message, without its line break.
            QCOMPARE(message, QStringLiteral("lp: error"));
        }
        {
            // The job stays listed for up to 1000 calls, more than the wait limit leaves room for.
            // Giving up then means "still queued", a code of its own, because the label may yet
            // come out.
            KManualClock clock;
            LinuxCups::setClock([&clock] { return clock.now(); });
            FakeSpooler spooler(QStringLiteral("request id is Q-5 (1 file(s))\\n"), 0, QString(),
                                1000);
            std::optional<bool> printed;
            const std::exception_ptr error =
                runOnClock(clock, DadiPrint::send("%PDF-q", choice, QString()), &printed);
            QCOMPARE(printErrorCode(error), QStringLiteral("CUPS_QUEUED"));
            QVERIFY(clock.now() > LinuxCups::kWaitLimit);
        }
        QCOMPARE(labelFilesNow(), before);
    }

    // Joins one printer found on the network with five registry rows. Row 3 joins the found one by
    // uuid, rows 4 and 8 stand alone, row 5 has no address and row 6 is a USB printer that was not
    // found here, so three remain.
    void registryMatching()
    {
        DadiPrinter device(QStringLiteral("network"), QStringLiteral("192.168.0.9"),
                           QStringLiteral("label"), QStringLiteral("LP-62N"),
                           {.found = true, .uuid = QStringLiteral("urn:uuid:abc")});
        // The "urn:uuid:" prefix is cut off when the printer is made, so both spellings of a uuid
        // match.
        QCOMPARE(device.uuid, QStringLiteral("abc"));
        const QList<DadiPrinterRow> rows{
            row({{"id", "4"},
                 {"uuid", "other"},
                 {"ip", "192.168.0.9"},
                 {"kind", "label"},
                 {"model", "X"}}),
            row({{"id", "5"}, {"connection", "network"}, {"kind", "office"}, {"model", "NoIp"}}),
            row({{"id", "6"}, {"connection", "usb"}, {"usb_serial", "S1"}, {"model", "QL-820NWB"}}),
            row({{"id", "8"}, {"ip", "10.0.0.8"}, {"kind", "a4"}, {"model", "Plotter A4"}}),
            row({{"id", "3"},
                 {"name", "Etiquetas"},
                 {"place", "Box 2"},
                 {"roll_mm", "62"},
                 {"uuid", "urn:uuid:abc"},
                 {"kind", "label"},
                 {"status", "offline"}}),
        };
        const QList<DadiPrinter> merged = kAwait(DadiPrinters::merge({device}, rows, false));
        QCOMPARE(merged.size(), 3);
        // Label printers first, found ones first within them.
        QCOMPARE(merged[0].registryId, qint64(3));
        // The registry name becomes the title, which moves the model into the second line. Printer
        // 4 has no name, so its model is the title and only the address is left below.
        QCOMPARE(merged[0].title(), QStringLiteral("Etiquetas"));
        QCOMPARE(merged[0].where(), QStringLiteral("Box 2 · 192.168.0.9 · LP-62N · 62 mm"));
        QCOMPARE(merged[0].state, QString());      // found: keeps its own state
        QCOMPARE(merged[1].registryId, qint64(4)); // same ip, other uuid: a printer of its own
        QCOMPARE(merged[1].title(), QStringLiteral("X"));
        QCOMPARE(merged[1].where(), QStringLiteral("192.168.0.9"));
        // The kind is kept as the registry spells it, but a report sends "a4" as "office".
        QCOMPARE(merged[2].kind, QStringLiteral("a4"));
        QCOMPARE(merged[2].toReport().value(QStringLiteral("kind")), QStringLiteral("office"));
        // Without a uuid the key falls back to the address.
        QCOMPARE(merged[2].key(), QStringLiteral("ip:10.0.0.8"));

        DadiPrinter usb(QStringLiteral("usb"), QString(), QStringLiteral("label"),
                        QStringLiteral("QL-820NWB"), {.usbSerial = QStringLiteral("S1")});
        // The serial number is enough to match a USB printer, though the row has no kind and no
        // host device.
        QVERIFY(DadiPrinters::same(usb, rows[2]));
        QVERIFY(usb.brotherUsb());
        QCOMPARE(usb.key(), QStringLiteral("usb:S1"));
        QCOMPARE(usb.title(), QStringLiteral("QL-820NWB · USB"));
        // Without a serial, a USB printer matches by model only on the device that the row names.
        // The same model on another device is a different printer.
        DadiPrinter here(QStringLiteral("usb"), QString(), QStringLiteral("label"),
                         QStringLiteral("TD-4550"));
        QVERIFY(DadiPrinters::same(
            here, row({{"connection", "usb"},
                       {"model", "TD-4550"},
                       {"host_device", DadiPrinters::device().toUtf8().constData()}})));
        QVERIFY(!DadiPrinters::same(
            here,
            row({{"connection", "usb"}, {"model", "TD-4550"}, {"host_device", "tablet-corte"}})));
    }

    // Merging with an empty registry still reports the found printer. The server's reply then
    // supplies its id and name, matched by address.
    void registryReportsTheDevicePrinters()
    {
        server().on("POST", kPrinters, KScript::json(200, R"({"ok":true,"printers":[
            {"id":12,"ip":"10.1.1.1","name":"Expedição","kind":"label"}]})"));
        // The model is empty, so the report sends the raw name in its place.
        DadiPrinter device(QStringLiteral("network"), QStringLiteral("10.1.1.1"),
                           QStringLiteral("label"), QString(),
                           {.found = true, .rawName = QStringLiteral("raw")});
        const QList<DadiPrinter> merged = kAwait(DadiPrinters::merge({device}, {}));
        QCOMPARE(merged.size(), 1);
        QCOMPARE(merged[0].registryId, qint64(12));
        QCOMPARE(merged[0].title(), QStringLiteral("Expedição"));
        const auto sent = server().lastTo(kPrinters);
        QVERIFY(sent);
        const QUrlQuery form(QString::fromUtf8(sent->body));
        QCOMPARE(form.queryItemValue(QStringLiteral("action")), QStringLiteral("report"));
        QCOMPARE(form.queryItemValue(QStringLiteral("device")), DadiPrinters::device());
        // The printer list is JSON inside a form field, so it has to be fully decoded before its
        // quotes can be matched.
        QVERIFY(form.queryItemValue(QStringLiteral("printers"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("\"model\":\"raw\"")));
    }

    void registryMemory()
    {
        int calls = 0;
        server().on("GET", kPrinters, [&calls](const KLocalHttpRequest &) {
            // The bare 7 in the list is no object and is skipped, which leaves two rows. From the
            // second call on, the answer is an HTML page with status 200.
            return ++calls == 1
                       ? KScript::json(200, R"({"printers":[{"id":3,"name":"A"},7,{"id":4}]})")
                       : KScript::raw(200, "text/html", "<html>down</html>");
        });
        QCOMPARE(kAwait(DadiPrinters::registry()).size(), 2);
        // The page cannot be read as a list, so the rows remembered from the first call are
        // returned.
        const QList<DadiPrinterRow> again = kAwait(DadiPrinters::registry());
        QCOMPARE(again.size(), 2);
        QCOMPARE(again[0].value(QStringLiteral("name")), QStringLiteral("A"));
        // Signing out drops the remembered rows, so nothing is left to fall back on.
        kAwait(KSession::instance().signOut());
        QVERIFY(kAwait(DadiPrinters::registry()).isEmpty());
    }

    void rememberAndSave()
    {
        // Marking a printer as used and saving one share the same action, so the fake server tells
        // them apart by the used field in the body.
        server().on("POST", kPrinters, [](const KLocalHttpRequest &request) {
            return request.body.contains("used=1")
                       ? KScript::json(200, R"({"ok":true})")
                       : KScript::json(
                             200,
                             R"({"ok":true,"printer":{"id":21,"name":"Nova","place":"Doca","roll_mm":"62"}})");
        });
        DadiPrinter printer(QStringLiteral("network"), QStringLiteral("192.168.0.9"),
                            QStringLiteral("label"), QStringLiteral("LP-62N"));
        // Checked before the uuid is set. Once there is one, it takes the place of the address,
        // and the remembered key becomes "uuid:abc".
        QCOMPARE(printer.key(), QStringLiteral("ip:192.168.0.9"));
        printer.uuid = QStringLiteral("abc");
        printer.registryId = 7;
        kAwait(DadiPrinters::remember(printer));
        KPrefs &prefs = KPrefs::instance();
        QCOMPARE(prefs.getString(QStringLiteral("dadi_printer_last")),
                 std::optional<QString>(QStringLiteral("uuid:abc")));
        QCOMPARE(prefs.getString(QStringLiteral("dadi_brother_ip")),
                 std::optional<QString>(QStringLiteral("192.168.0.9")));
        QCOMPARE(prefs.getString(QStringLiteral("dadi_brother_uuid")),
                 std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(kAwait(DadiPrinters::lastUsed()), QStringLiteral("uuid:abc"));
        const auto used = server().lastTo(kPrinters);
        QVERIFY(used);
        // The whole body is compared, so the order of the fields counts. The device name is
        // encoded under the one-letter key "x", and cutting off the first two characters, "x=",
        // leaves just the encoded value.
        QCOMPARE(
            QString::fromUtf8(used->body),
            QStringLiteral("action=save&id=7&used=1&device=") +
                QString::fromLatin1(
                    DadiApi::encodePairs({{QStringLiteral("x"), DadiPrinters::device()}}).mid(2)));

        // Not registered yet, so the request carries no id. The server answers with a new one, 21,
        // which is written back into the same object.
        DadiPrinter fresh(QStringLiteral("usb"), QString(), QStringLiteral("label"),
                          QStringLiteral("QL-800"));
        const auto saved =
            kAwait(DadiPrinters::save(&fresh, QStringLiteral("Nova"), QStringLiteral("Doca"), 62));
        QVERIFY(saved);
        QCOMPARE(fresh.registryId, qint64(21));
        QCOMPARE(fresh.name, QStringLiteral("Nova"));
        // The reply gives the roll width as text, "62", and it arrives as a number.
        QCOMPARE(fresh.rollMm, std::optional<int>(62));
        const QUrlQuery form(QString::fromUtf8(server().lastTo(kPrinters)->body));
        QCOMPARE(form.queryItemValue(QStringLiteral("connection")), QStringLiteral("usb"));
        QCOMPARE(form.queryItemValue(QStringLiteral("host_device")), DadiPrinters::device());
        QVERIFY(!form.hasQueryItem(QStringLiteral("id")));
    }

    void usbPermission()
    {
        DadiPrinter printer(QStringLiteral("usb"), QString(), QStringLiteral("label"),
                            QStringLiteral("QL-800"),
                            {.state = QStringLiteral("permission"), .usb = QStringLiteral("u1")});
        // No handler is installed yet. Asking then gives false instead of an exception, and the
        // printer stays without permission.
        QVERIFY(!kAwait(DadiPrinters::askUsb(&printer)));
        QVERIFY(!printer.permission);
        KPlatformChannels::instance().setHandler(
            kChannelName, [](const QString &method, const QVariant &args) {
                if (method == QLatin1String("usbPermission") &&
                    args.toMap().value(QStringLiteral("usb")) == QLatin1String("u1"))
                    return KChannelReply::success(true);
                return KChannelReply::error(QStringLiteral("USB_NEEDS_PIN"), QString());
            });
        // A granted request also clears the "permission" state, which stood for the open question.
        QVERIFY(kAwait(DadiPrinters::askUsb(&printer)));
        QVERIFY(printer.permission);
        QVERIFY(printer.state.isEmpty());
        printer.usb = QStringLiteral("u2");
        // An error reply gives false as well, and its code is kept apart so that the caller can
        // still show the reason.
        QVERIFY(!kAwait(DadiPrinters::askUsb(&printer)));
        QCOMPARE(DadiPrinters::lastUsbError(), QStringLiteral("USB_NEEDS_PIN"));
    }

    void textsAreKeptPerLanguage()
    {
        int calls = 0;
        server().on("GET", kPdf, [&calls](const KLocalHttpRequest &) {
            // Only the first request fails. An empty result must not be remembered, so the second
            // call asks again, and the third is served from memory, which is why the count stops
            // at 2.
            return ++calls == 1 ? KScript::raw(502, "text/html", "<html>")
                                : KScript::json(200, R"({"texts":{"print":"Imprimir"}})");
        });
        QVERIFY(kAwait(DadiPrint::texts()).empty());
        QCOMPARE(kjson::str(kAwait(DadiPrint::texts()), "print"), QStringLiteral("Imprimir"));
        QCOMPARE(kjson::str(kAwait(DadiPrint::texts()), "print"), QStringLiteral("Imprimir"));
        QCOMPARE(calls, 2);
        QCOMPARE(KScreenTestEnv::ownQuery(*server().lastTo(kPdf)), QStringLiteral("texts=1"));
    }
};

QTEST_MAIN(TestDadiPrint)
#include "tst_dadi_print.moc"
