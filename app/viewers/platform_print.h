#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

/// The desktop's printing of a finished PDF: the system print dialog, opened with `open()` and
/// awaited, with the job named by the title; once accepted, every page of the PDF is painted
/// onto the chosen printer, fitted to its paper with the page's proportions kept. Callers
/// (floor print dialogs, PDF previews) go through `print`, which tests replace with a fake.
/// All static; UI thread.
class DadiPlatformPrint final {
public:
    /// Prints `pdf` as the job `jobName`; true when printed, false when the dialog was
    /// cancelled. Throws when the PDF cannot be read or the printer not started.
    using Print =
        std::function<QCoro::Task<bool>(QWidget *parent, QByteArray pdf, QString jobName)>;

    DadiPlatformPrint() = delete;

    static QCoro::Task<bool> print(QWidget *parent, QByteArray pdf, QString jobName);
    /// Replaces the system dialog (tests); an empty function restores it.
    static void setPrint(Print print);

    /// Opens the system print dialog on `printer` (its object name `objectName`, over the window
    /// of `parent`) and answers whether it was accepted; the dialog goes once it is closed.
    static QCoro::Task<bool> choosePrinter(QWidget *parent, std::shared_ptr<QPrinter> printer,
                                           QString objectName);

    /// Paints every page of `pdf` onto `printer`, each on a sheet of its own, fitted and
    /// centred. Throws when the PDF has no readable page or the printer does not start.
    static void paint(QPrinter &printer, const QByteArray &pdf);
};
