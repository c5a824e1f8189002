/*
 * Sends a PDF along one of four routes (the platform's own printing, a server job, a label channel
 * or the CUPS commands), and also loads PDFs, counts their pages and fetches the dialog texts. The
 * route depends first on the chosen printer, then on the queue, USB and IP fields of the choice.
 * The label and CUPS routes pass on a temporary file that lives until the send ends, by result or
 * by exception. On the CUPS route, the job is submitted once and the queue is then polled until
 * the job is gone or a time limit passes. The spooler clock and the fetched texts are static state
 * shared by every call.
 */
#include "dadi/dadi_print.h"

#include "core/platform_channels.h"
#include "core/timers.h"
#include "ui/runtime/completion.h"
#include "viewers/platform_print.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>

namespace {

LinuxCups::Clock &spoolerClock()
{
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other statics. It starts empty, which makes spoolerNow() use the system's clock.
    static LinuxCups::Clock clock;
    return clock;
}

std::chrono::milliseconds spoolerNow()
{
    if (const LinuxCups::Clock &clock = spoolerClock())
        return clock();
    // The steady clock never jumps when the wall time is changed, so a deadline computed from it
    // stays valid. Deadline and later readings must come from the same clock, so setClock() should
    // not be called while a print is waiting.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

struct SpoolerRun {
    // The exit code is -1 when the process crashed, so a caller that tests for nonzero also
    // catches that case.
    int exitCode = 0;
    QString out;
    QString err;
};

/// Runs a spooler command from PATH in the C locale and waits for it, at most `kCommandLimit`.
QCoro::Task<SpoolerRun> runSpooler(QString program, QStringList arguments)
{
    enum Ending { Finished, NotStarted, TimedOut };
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // printPdf() looks for the English words "request id is" in the output, so the locale has to
    // be fixed. LC_ALL overrides the other locale variables, LANG included.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    // An empty standard input gives a command that tries to read from it an immediate end of file
    // instead of a hang.
    process->setStandardInputFile(QProcess::nullDevice());
    const KCompletion<Ending> ended;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, process.get(),
                     [ended] { ended.complete(TimedOut); });
    QObject::connect(process.get(), &QProcess::finished, process.get(),
                     [ended] { ended.complete(Finished); });
    // QProcess emits no finished() when a program fails to start, so without this handler a
    // missing command would only end at the time limit. Other errors are left to finished() or to
    // the limit.
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [ended](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             ended.complete(NotStarted);
                     });
    limit.start(LinuxCups::kCommandLimit);
    process->start(program, arguments);
    const Ending ending = co_await ended;
    limit.stop();
    if (ending == NotStarted)
        throw LinuxCupsException(program, process->errorString());
    if (ending == TimedOut) {
        // Signals are cut before the kill so that the end of the process no longer reaches the
        // handlers. The wait of up to one second reaps the process before its QProcess is
        // destroyed. This case throws a plain runtime_error, so a handler for LinuxCupsException
        // does not see it.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
        throw std::runtime_error(program.toStdString() + " did not finish in time");
    }
    SpoolerRun run;
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.out = QString::fromLocal8Bit(process->readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process->readAllStandardError());
    co_return run;
}

QCoro::Task<void> spoolerPause(std::chrono::milliseconds delay)
{
    // The timer is owned by the coroutine frame, so it stays alive while the coroutine is
    // suspended and goes when the wait ends.
    std::unique_ptr<KTimer> timer(KTimers::make(nullptr));
    timer->setSingleShot(true);
    timer->setInterval(delay);
    KTimer *watched = timer.get();
    timer->start();
    co_await qCoro(watched, &KTimer::timeout);
}

/// A new owner-only file "dadi-label-<µs>.pdf" in the temporary directory holding `pdf`.
QString writeLabelFile(const QByteArray &pdf)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The attempt number makes the names differ within one millisecond: at 5 ms the names
        // tried are 5000, 5001 and so on up to 5015.
        const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000 + attempt;
        const QString path =
            QDir(QDir::tempPath()).filePath(QStringLiteral("dadi-label-%1.pdf").arg(micros));
        QFile file(path);
        // NewOnly makes the open fail if the name exists, so a file or link already there is never
        // written to. Any failure to open, not just a taken name, moves on to the next attempt.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            continue;
        // A short write or a failed flush counts as failure. The partial file is removed here
        // because the caller has no path yet and so no guard.
        const bool written = file.write(pdf) == pdf.size() && file.flush();
        file.close();
        if (!written) {
            QFile::remove(path);
            throw std::runtime_error("the label file could not be written");
        }
        return path;
    }
    throw std::runtime_error("no label file could be made");
}

/// Removes the file when it goes, whatever way the print ended.
struct LabelFileGuard {
    // Whoever holds the guard owns the file at this path. A copy of the guard would delete the
    // file as soon as the copy went away.
    QString path;
    ~LabelFileGuard()
    {
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
};

// Fetched texts by language code. Only successful replies are stored, and forgetTexts() empties
// it.
QHash<QString, kjson::Object> &printTextMemory()
{
    static QHash<QString, kjson::Object> memory;
    return memory;
}

bool pdfSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool pdfWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// One "/Type /Page" (`pages` false) or "/Type /Pages" (`pages` true) entry, or "/Count n".
struct PdfToken {
    // Offsets into the scanned bytes: start is the slash of the key and end is one past the last
    // matched character. Lists of tokens are in ascending order of start, which the binary search
    // in pageTreeCount() relies on.
    qsizetype start;
    qsizetype end;
    int number;
};

/// Every "/Type\s*/Pages\b" (or, with `pages` false, "/Type\s*/Page\b") in the bytes, read as
/// Latin-1. A plain scan, so the cost stays linear whatever the bytes hold.
QList<PdfToken> pdfTypeTokens(QByteArrayView bytes, bool pages)
{
    QList<PdfToken> found;
    const QByteArrayView word = pages ? QByteArrayView("/Pages") : QByteArrayView("/Page");
    for (qsizetype at = bytes.indexOf("/Type"); at >= 0; at = bytes.indexOf("/Type", at + 1)) {
        qsizetype i = at + 5;
        while (i < bytes.size() && pdfSpace(bytes[i]))
            ++i;
        if (!bytes.sliced(i).startsWith(word))
            continue;
        const qsizetype end = i + word.size();
        // The word must end here. When looking for "/Page", the "s" of "/Pages" is a word
        // character, so tree nodes are not counted as pages.
        if (end < bytes.size() && pdfWordChar(bytes[end]))
            continue;
        found.append({at, end, 0});
    }
    return found;
}

/// Every "/Count\s+(\d+)" with its number (0 when it does not fit an int).
QList<PdfToken> pdfCountTokens(QByteArrayView bytes)
{
    QList<PdfToken> found;
    for (qsizetype at = bytes.indexOf("/Count"); at >= 0; at = bytes.indexOf("/Count", at + 1)) {
        qsizetype i = at + 6;
        const qsizetype gap = i;
        while (i < bytes.size() && pdfSpace(bytes[i]))
            ++i;
        const qsizetype digits = i;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
            ++i;
        // At least one space and one digit are required, so "/Count12" and "/Count -3" are both
        // skipped. In "/Count 12" at offset 0 the digits start at 7 and the token ends at 9 with
        // number 12.
        if (i == gap || i == digits)
            continue;
        bool ok = false;
        const int n = bytes.sliced(digits, i - digits).toByteArray().toInt(&ok);
        found.append({at, i, ok ? n : 0});
    }
    return found;
}

/// The largest page-tree count: a "/Type /Pages" and a "/Count n" in one dictionary, in either
/// order, with at most `kSpan` characters and no ">" between them; 0 when there is none.
int pageTreeCount(QByteArrayView bytes)
{
    constexpr qsizetype kSpan = 4096;
    const QList<PdfToken> trees = pdfTypeTokens(bytes, true);
    if (trees.isEmpty())
        return 0;
    const QList<PdfToken> counts = pdfCountTokens(bytes);
    if (counts.isEmpty())
        return 0;
    // The positions of every ">" are gathered once, in ascending order, so each span check is a
    // binary search rather than a new scan of the bytes.
    QList<qsizetype> closes;
    for (qsizetype i = bytes.indexOf('>'); i >= 0; i = bytes.indexOf('>', i + 1))
        closes.append(i);
    // Whether the bytes from `from` up to `to` hold no ">" and are short enough.
    auto openSpan = [&closes](qsizetype from, qsizetype to) {
        if (to - from > kSpan)
            return false;
        // The first ">" at or after the start of the gap decides: the span is open if there is
        // none or if it lies at or beyond the end of the gap.
        const auto next = std::lower_bound(closes.cbegin(), closes.cend(), from);
        return next == closes.cend() || *next >= to;
    };
    auto firstFrom = [](const QList<PdfToken> &tokens, qsizetype from) {
        return std::lower_bound(tokens.cbegin(), tokens.cend(), from,
                                [](const PdfToken &t, qsizetype at) { return t.start < at; });
    };
    // The root of a page tree counts all pages below it, so the largest number wins: a root of 12
    // over branches of 5 and 7 gives 12.
    int best = 0;
    for (const PdfToken &tree : trees) {
        // Only the nearest following count is tried, since a farther one has at least the same ">"
        // and distance in between. This loop handles "/Type /Pages /Count 3", the next one "/Count
        // 3 /Type /Pages".
        const auto partner = firstFrom(counts, tree.end);
        if (partner != counts.cend() && openSpan(tree.end, partner->start))
            best = std::max(best, partner->number);
    }
    for (const PdfToken &count : counts) {
        const auto partner = firstFrom(trees, count.end);
        if (partner != trees.cend() && openSpan(count.end, partner->start))
            best = std::max(best, count.number);
    }
    return best;
}

} // namespace

// The text for what() is "CODE: message", or just the code when the message is empty. Members are
// initialised in declaration order, so m_code and m_message must be declared before m_what.
DadiPrintError::DadiPrintError(QString code, QString message)
    : m_code(std::move(code)), m_message(std::move(message)),
      m_what((m_code + (m_message.isEmpty() ? QString() : QStringLiteral(": ") + m_message))
                 .toStdString())
{
}

DadiChannelMissing::DadiChannelMissing(const QString &method)
    : std::runtime_error("No implementation found for method " + method.toStdString() +
                         " on channel " + DadiPrint::kChannel)
{
}

// text() reads m_command and m_message, so both must be declared before m_what.
LinuxCupsException::LinuxCupsException(QString command, QString message)
    : m_command(std::move(command)), m_message(std::move(message)), m_what(text().toStdString())
{
}

QString LinuxCupsException::text() const
{
    return QStringLiteral("LinuxCupsException(%1): %2").arg(m_command, m_message);
}

void LinuxCups::setClock(Clock clock)
{
    spoolerClock() = std::move(clock);
}

// Returns true once the job has left the queue and false if it is still listed after kWaitLimit. A
// failed lp throws with its trimmed error output.
QCoro::Task<bool> LinuxCups::printPdf(QString queue, QString file, int copies, QString title)
{
    // Copies are forced into 1 to 99, so 0 becomes 1 and 150 becomes 99.
    const int held = std::clamp(copies, 1, 99);
    const QStringList arguments{
        QStringLiteral("-d"),
        queue,
        QStringLiteral("-n"),
        QString::number(held),
        QStringLiteral("-t"),
        title.isEmpty() ? QStringLiteral("DADI") : title,
        file,
    };
    const SpoolerRun lp = co_await runSpooler(QStringLiteral("lp"), arguments);
    if (lp.exitCode != 0)
        throw LinuxCupsException(QStringLiteral("lp"), lp.err.trimmed());
    static const QRegularExpression requestId(QStringLiteral("request id is (\\S+)"));
    const QRegularExpressionMatch found = requestId.match(lp.out);
    // Without a request id there is no job to look for, so the zero exit code of lp is taken as
    // success.
    if (!found.hasMatch())
        co_return true;
    // The trailing space keeps a job such as "office-12" from matching the line of "office-123".
    const QString job = found.captured(1) + QLatin1Char(' ');
    const std::chrono::milliseconds deadline = spoolerNow() + kWaitLimit;
    for (;;) {
        // The deadline is tested before each pause, so the total wait can exceed the limit by one
        // pause and one lpstat call.
        if (spoolerNow() > deadline)
            co_return false;
        co_await spoolerPause(kPollEvery);
        const SpoolerRun listed =
            co_await runSpooler(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        const QStringList lines = listed.out.split(QLatin1Char('\n'));
        const bool queued = std::any_of(lines.cbegin(), lines.cend(), [&job](const QString &line) {
            return line.startsWith(job);
        });
        if (!queued)
            co_return true;
    }
}

// The arguments are taken by value because the coroutine frame must own them across suspensions;
// the printer reference below points into that copy of the choice.
QCoro::Task<bool> DadiPrint::send(QByteArray pdf, DadiPrintChoice choice, QString title,
                                  QWidget *parent)
{
    const std::optional<DadiPrinter> &printer = choice.printer;
    // The two printer checks come before the queue, USB and IP fields, so those fields are ignored
    // when either one matches.
    if (printer && printer->connection == QLatin1String("usb") && !printer->brotherUsb())
        co_return co_await DadiPlatformPrint::print(parent, pdf, title);

    if (printer && printer->connection == QLatin1String("network") && !printer->isLabel()) {
        if (printer->registryId < 1)
            throw DadiPrintError(QStringLiteral("PRINTER_NOT_REGISTERED"));
        KMultipartForm form;
        form.addField(QStringLiteral("registry_id"), QString::number(printer->registryId));
        form.addField(QStringLiteral("copies"), QString::number(choice.copies));
        form.addField(QStringLiteral("title"), title);
        form.addFile(QStringLiteral("pdf"), QStringLiteral("document.pdf"), pdf,
                     QByteArrayLiteral("application/pdf"));
        const DadiFormReply reply = co_await DadiApi::instance().postForm(
            QString::fromLatin1(kJobPath), std::move(form), kJobTimeout);
        if (kjson::isTrue(kjson::at(reply.body, "ok")))
            co_return true;
        // A missing or null error in the reply is replaced by the HTTP status number, so the
        // exception always has some detail.
        const kjson::Value *error = kjson::at(reply.body, "error");
        throw DadiPrintError(QStringLiteral("SERVER_PRINT_FAILED"),
                             error && !error->is_null() ? kjson::str(error)
                                                        : QString::number(reply.status));
    }

    if (choice.queue.isEmpty()) {
        if (choice.ip.isEmpty() && choice.usb.isEmpty())
            co_return co_await DadiPlatformPrint::print(parent, pdf, title);
        const LabelFileGuard file{writeLabelFile(pdf)};
        // The path is valid only until this block is left, when the guard deletes the file. If
        // both a USB and an IP address are set, USB wins.
        QVariantMap arguments{{QStringLiteral("path"), file.path}};
        if (!choice.usb.isEmpty())
            arguments.insert(QStringLiteral("usb"), choice.usb);
        else
            arguments.insert(QStringLiteral("ip"), choice.ip);
        arguments.insert(QStringLiteral("copies"), choice.copies);
        arguments.insert(QStringLiteral("roll"), choice.roll);
        arguments.insert(QStringLiteral("title"), title);
        const KChannelReply reply = KPlatformChannels::instance().invoke(
            QString::fromLatin1(kChannel), QStringLiteral("printLabel"), arguments);
        if (reply.kind == KChannelReply::Kind::NotImplemented)
            throw DadiChannelMissing(QStringLiteral("printLabel"));
        if (reply.kind == KChannelReply::Kind::Error)
            throw DadiPrintError(reply.code, reply.message);
        // Anything but a boolean true, such as an empty value or a number, counts as not printed.
        co_return reply.value.typeId() == QMetaType::Bool &&reply.value.toBool();
    }

    // The guard lives in the coroutine frame, so the file exists through the submission and the
    // whole wait for the queue.
    const LabelFileGuard file{writeLabelFile(pdf)};
    bool printed = false;
    try {
        printed = co_await LinuxCups::printPdf(choice.queue, file.path, choice.copies, title);
    } catch (const LinuxCupsException &e) {
        throw DadiPrintError(QStringLiteral("CUPS_FAILED"), e.message());
    }
    if (!printed)
        throw DadiPrintError(QStringLiteral("CUPS_QUEUED"));
    co_return true;
}

QCoro::Task<kjson::Object> DadiPrint::texts()
{
    // The language is read once before the request, so the reply is stored under the language that
    // was current when the call began.
    const QString lang = DadiApi::lang();
    // The held copy is returned before any suspension, so the iterator cannot be invalidated by
    // another call changing the hash.
    if (const auto held = printTextMemory().constFind(lang); held != printTextMemory().cend())
        co_return *held;
    try {
        const kjson::Object reply = co_await DadiApi::instance().getJson(
            QString::fromLatin1(kPdfPath), {{QStringLiteral("texts"), QStringLiteral("1")}});
        const kjson::Value *texts = kjson::at(reply, "texts");
        if (texts && texts->is_object()) {
            kjson::Object copy = texts->get_object();
            printTextMemory().insert(lang, copy);
            co_return copy;
        }
    } catch (...) {
        // The dialog then shows its own texts; the next dialog asks again.
    }
    co_return kjson::Object();
}

void DadiPrint::forgetTexts()
{
    printTextMemory().clear();
}

// Merges the pairs so that each key put here appears once: the later value wins but keeps the
// earlier position. With base a=1, b=2 and options a=3, c=4 the result is kind, a=3, b=2, c=4. A
// "kind" in either list replaces the argument.
DadiPairs DadiPrint::pdfQuery(const QString &kind, const DadiPairs &base, const DadiPairs &options)
{
    DadiPairs query{{QStringLiteral("kind"), kind}};
    auto put = [&query](const std::pair<QString, QString> &entry) {
        for (auto &held : query) {
            if (held.first == entry.first) {
                held.second = entry.second;
                return;
            }
        }
        query.append(entry);
    };
    for (const auto &entry : base)
        put(entry);
    for (const auto &entry : options)
        put(entry);
    return query;
}

QCoro::Task<QByteArray> DadiPrint::loadPdf(QString kind, DadiPairs base, DadiPairs options)
{
    const QString path = QString::fromLatin1(kPdfPath) + QLatin1Char('?') +
                         QString::fromLatin1(DadiApi::encodePairs(pdfQuery(kind, base, options)));
    const std::optional<QByteArray> bytes =
        co_await DadiApi::instance().getBytes(path, kPdfTimeout);
    // The body must begin with the five-byte PDF signature, so an error page sent in place of a
    // document is rejected here rather than printed.
    if (!bytes || bytes->size() < 5 || !bytes->startsWith("%PDF-"))
        throw std::logic_error("PDF");
    co_return *bytes;
}

int DadiPrint::pdfPageCount(const QByteArray &bytes)
{
    // The tree count is preferred; single page objects are counted only if no positive count was
    // found. Both scans see just the raw bytes, so the result is 0 when neither marker appears in
    // them.
    if (const int tree = pageTreeCount(bytes); tree >= 1)
        return tree;
    return int(pdfTypeTokens(bytes, false).size());
}
