#pragma once

#include "core/json.h"
#include "dadi/dadi_printers.h"
#include "dadi/model/dadi_api.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

/// Where a document goes: a printer record, a label printer's USB address or ip, a spooler
/// queue, or none of them (the desktop's print dialog). Value type.
struct DadiPrintChoice {
    QString usb;
    std::optional<DadiPrinter> printer;
    QString ip;
    QString roll; ///< the label roll the dialog passes on; may be empty
    int copies = 1;
    QString queue;
};

/// A printing failure with a code ("PRINTER_NOT_REGISTERED", "SERVER_PRINT_FAILED",
/// "CUPS_QUEUED", "CUPS_FAILED", or one a label printer answered) and an optional message.
class DadiPrintError final : public std::exception {
public:
    explicit DadiPrintError(QString code, QString message = {});
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    QString m_message;
    std::string m_what;
};

/// Nothing on this computer answers the label-printer channel.
class DadiChannelMissing final : public std::runtime_error {
public:
    explicit DadiChannelMissing(const QString &method);
};

/// The spooler refused a job: the command that failed and what it said.
class LinuxCupsException final : public std::exception {
public:
    LinuxCupsException(QString command, QString message);
    [[nodiscard]] const QString &command() const { return m_command; }
    [[nodiscard]] const QString &message() const { return m_message; }
    /// "LinuxCupsException(<command>): <message>".
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_command;
    QString m_message;
    std::string m_what;
};

/// Prints a PDF file on a local spooler queue with `lp` and waits until the job left the queue
/// (`lpstat -o`). The commands run from PATH with an argument list (no shell) in the C locale.
/// All static; UI thread.
class LinuxCups final {
public:
    /// Milliseconds on a steady clock; tests move it by hand.
    using Clock = std::function<std::chrono::milliseconds()>;

    static constexpr std::chrono::milliseconds kCommandLimit{30'000};
    static constexpr std::chrono::milliseconds kPollEvery{2'000};
    static constexpr std::chrono::milliseconds kWaitLimit{60'000};

    LinuxCups() = delete;

    /// True when the job was accepted and has left the queue, false when it was still queued
    /// after `kWaitLimit`. Copies are held to 1..99; an empty title prints as "DADI". Throws
    /// `LinuxCupsException` when `lp` fails, and a time-out error when it hangs.
    static QCoro::Task<bool> printPdf(QString queue, QString file, int copies, QString title);
    /// Replaces the clock of the waiting time (tests); an empty function restores the real one.
    static void setClock(Clock clock);
};

/// Fetches the PDF for the dialog's options; throws when none can be had.
using DadiPdfLoader = std::function<QCoro::Task<QByteArray>(DadiPairs options)>;
/// Hands a PDF to a printer; true when the job was handed over.
using DadiPrintSender = std::function<QCoro::Task<bool>(QByteArray pdf, DadiPrintChoice choice)>;

/// The floor module's printing: server-made PDFs (stock cards, receipt labels, kanban cards,
/// delivery notes…) fetched by kind, shown in the print dialog and sent to a printer. All
/// static; UI thread.
class DadiPrint final {
public:
    static constexpr char kPdfPath[] = "/api/mobile/v1/print_pdf.php";
    static constexpr char kJobPath[] = "/api/mobile/v1/print_job.php";
    static constexpr char kChannel[] = "velmar.dadi/printers";
    static constexpr std::chrono::milliseconds kPdfTimeout{100'000};
    static constexpr std::chrono::milliseconds kJobTimeout{180'000};

    DadiPrint() = delete;

    /// Sends `pdf` to the choice's printer: a registered office printer through the server's
    /// print jobs, a label printer through the printer channel, a queue through the spooler,
    /// else the desktop's print dialog (over `parent`'s window). True when handed over.
    /// Throws `DadiPrintError`, `DadiChannelMissing` or what the transport throws.
    static QCoro::Task<bool> send(QByteArray pdf, DadiPrintChoice choice, QString title,
                                  QWidget *parent = nullptr);
    /// The server's print texts in the floor language; an empty object when they cannot be had
    /// (asked again next time).
    static QCoro::Task<kjson::Object> texts();
    /// Forgets the print texts held (sign-out, tests).
    static void forgetTexts();

    /// Opens the print dialog for a document kind over `context`'s window: the PDF comes from
    /// the server with "kind", `query` and the dialog's options. True when printed.
    static QCoro::Task<bool> dialog(QWidget *context, QString kind, DadiPairs query, QString title,
                                    std::optional<QString> layout = std::nullopt);
    /// Receipt labels for a link carrying "ticket_id", "purchase_order_ref", "part_id" or
    /// "part_ids" (and maybe "layout"); a link without them opens nothing.
    static QCoro::Task<void> receiptLabels(QWidget *context, QString url, QString title);
    /// Receipt labels from those four fields; false when none is given.
    static QCoro::Task<bool> receiptLabelFields(QWidget *context, QHash<QString, QString> fields,
                                                QString title);
    /// Stock cards of one stock item; titled "stock-<id>" when `title` is empty.
    static QCoro::Task<bool> stockCards(QWidget *context, qint64 itemId, QString stockType,
                                        QString title);

    /// The PDF for `kind`, the opener's `base` query and the dialog's `options` (later values
    /// replace earlier ones of the same name). Throws unless the answer starts with "%PDF-".
    static QCoro::Task<QByteArray> loadPdf(QString kind, DadiPairs base, DadiPairs options);
    /// The query the server is asked with: "kind" first, then `base`, then `options`.
    [[nodiscard]] static DadiPairs pdfQuery(const QString &kind, const DadiPairs &base,
                                            const DadiPairs &options);
    /// The pages of a PDF counted from its bytes: the largest page-tree count, else the page
    /// objects; 0 when neither is found.
    [[nodiscard]] static int pdfPageCount(const QByteArray &bytes);
};
