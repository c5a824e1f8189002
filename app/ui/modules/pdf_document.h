#pragma once

#include "ui/modules/pdf_port.h"

#include <QObject>

#include <memory>

/// A PDF document of the PDF module (pdf_port.h), which is loaded the first time a document is
/// made. Without the module nothing reads: a load fails as a damaged file would (status Error,
/// error Unknown, no pages), so its user shows its own failure; a view shows nothing. A
/// document belongs to the thread that made it; views are made on the UI thread.
class KPdfDocument final : public QObject {
    Q_OBJECT
public:
    explicit KPdfDocument(QObject *parent = nullptr);
    ~KPdfDocument() override;

    /// Whether the module is there (loads it).
    [[nodiscard]] static bool available();

    /// The module's document (a QPdfDocument, a child of this one); null without the module.
    [[nodiscard]] QObject *object() const;

    /// Reads the file at `path` now.
    KPdfError load(const QString &path);
    /// Reads from `device` (kept open by the caller); `statusChanged` tells when it is read.
    void load(QIODevice *device);
    void close();
    [[nodiscard]] KPdfStatus status() const;
    [[nodiscard]] KPdfError error() const;
    [[nodiscard]] int pageCount() const;
    [[nodiscard]] QSizeF pagePointSize(int page) const;
    /// Page `page` drawn into an image of `size` (a null image without the module).
    [[nodiscard]] QImage render(int page, QSize size);

    /// A view of every page one under the other, fitting a page's width (`fitWidth`) or the
    /// whole page; the caller owns it. Without the module an empty widget.
    [[nodiscard]] QWidget *makeView(bool fitWidth);
    /// Points `view` (from `makeView`) at `document`, or at none.
    static void setViewDocument(QWidget *view, KPdfDocument *document);

Q_SIGNALS:
    void statusChanged(KPdfStatus status);

private:
    std::unique_ptr<KPdfDocumentPort> m_port;
    bool m_failed = false; ///< without the module: a load was asked
};
