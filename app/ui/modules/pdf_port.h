#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QIODevice;
class QWidget;

/// The PDF module ("pdf"): reading, drawing and showing PDF documents through Qt Pdf, which the
/// program loads only when a document is first opened (module_loader.h). Every type here is
/// the program's or Qt Core's and Gui's; the module's objects are Qt Pdf's own (`object()`).

/// A document's state, as Qt Pdf reports it (same order).
enum class KPdfStatus { Null, Loading, Ready, Unloading, Error };
/// Why a document did not load, as Qt Pdf reports it (same order).
enum class KPdfError {
    None,
    Unknown,
    DataNotYetAvailable,
    FileNotFound,
    InvalidFileFormat,
    IncorrectPassword,
    UnsupportedSecurityScheme
};

/// One document. A document and its drawing belong to the thread that made it.
class KPdfDocumentPort {
public:
    virtual ~KPdfDocumentPort() = default;
    /// The module's document (a QPdfDocument).
    [[nodiscard]] virtual QObject *object() = 0;
    /// Reads the file at `path` now.
    virtual KPdfError load(const QString &path) = 0;
    /// Reads from `device` (kept open by the caller); the status tells when it is read.
    virtual void load(QIODevice *device) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual KPdfStatus status() const = 0;
    [[nodiscard]] virtual KPdfError error() const = 0;
    [[nodiscard]] virtual int pageCount() const = 0;
    [[nodiscard]] virtual QSizeF pagePointSize(int page) const = 0;
    /// Page `page` drawn into an image of `size`.
    [[nodiscard]] virtual QImage render(int page, QSize size) = 0;
};

/// The module's face. Any thread.
class KPdfModule {
public:
    virtual ~KPdfModule() = default;
    /// A document whose object is a child of `parent` (none: the caller owns it);
    /// `statusChanged`, when given, hears every change of its status.
    [[nodiscard]] virtual std::unique_ptr<KPdfDocumentPort>
    document(QObject *parent, std::function<void(KPdfStatus)> statusChanged) = 0;
    /// A view of every page of `document` one under the other (a QPdfView), fitting a page's
    /// width (`fitWidth`) or the whole page into the view. UI thread.
    [[nodiscard]] virtual QWidget *view(KPdfDocumentPort *document, bool fitWidth) = 0;
    /// Points `view` (made by `view`) at `document`, or at none.
    virtual void setViewDocument(QWidget *view, KPdfDocumentPort *document) = 0;
};

#define KPdfModule_iid "com.velmar.brisel.PdfModule/1"
Q_DECLARE_INTERFACE(KPdfModule, KPdfModule_iid)
