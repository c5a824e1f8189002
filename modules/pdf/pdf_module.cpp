// The PDF module: Qt Pdf behind KPdfModule, loaded the first time a document is opened.
#include "ui/modules/pdf_port.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>

#include <utility>

namespace {

// Forwards each port call to one QPdfDocument. Statuses and errors cross as plain integers, so the
// port's enumerators must keep the same numeric values as Qt's.
class PortDocument final : public KPdfDocumentPort {
public:
    PortDocument(QObject *parent, std::function<void(KPdfStatus)> statusChanged)
        : m_document(new QPdfDocument(parent))
    {
        // An empty callback gets no connection, because calling an empty std::function would
        // throw. The document is also the context object, so the connection ends with it.
        if (statusChanged)
            QObject::connect(m_document, &QPdfDocument::statusChanged, m_document,
                             [report = std::move(statusChanged)](QPdfDocument::Status status) {
                                 report(KPdfStatus(int(status)));
                             });
    }
    // The document goes with its port, whoever else is its parent: the program's side holds
    // the port for as long as it wants the document.
    ~PortDocument() override { delete m_document.data(); }

    QObject *object() override { return m_document; }
    KPdfError load(const QString &path) override { return KPdfError(int(m_document->load(path))); }
    // Unlike the path overload this returns no result; the outcome has to be read from status()
    // and error().
    void load(QIODevice *device) override { m_document->load(device); }
    void close() override { m_document->close(); }
    KPdfStatus status() const override { return KPdfStatus(int(m_document->status())); }
    KPdfError error() const override { return KPdfError(int(m_document->error())); }
    int pageCount() const override { return m_document->pageCount(); }
    QSizeF pagePointSize(int page) const override { return m_document->pagePointSize(page); }
    QImage render(int page, QSize size) override { return m_document->render(page, size); }

    QPdfDocument *document() const { return m_document; }

private:
    // A QObject parent may delete the document before the port goes. The guarded pointer then
    // turns null, and the destructor's delete does nothing instead of freeing it twice.
    QPointer<QPdfDocument> m_document;
};

class PdfModule final : public QObject, public KPdfModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KPdfModule_iid)
    Q_INTERFACES(KPdfModule)
public:
    std::unique_ptr<KPdfDocumentPort>
    document(QObject *parent, std::function<void(KPdfStatus)> statusChanged) override
    {
        return std::make_unique<PortDocument>(parent, std::move(statusChanged));
    }

    QWidget *view(KPdfDocumentPort *document, bool fitWidth) override
    {
        // Created without a parent, so the caller has to place the view in a widget tree or delete
        // it.
        auto *view = new QPdfView;
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(fitWidth ? QPdfView::ZoomMode::FitToWidth
                                   : QPdfView::ZoomMode::FitInView);
        setViewDocument(view, document);
        return view;
    }

    void setViewDocument(QWidget *view, KPdfDocumentPort *document) override
    {
        // A widget that is not a QPdfView is ignored, and a null port detaches the current
        // document. The static_cast checks nothing at run time: the port must come from this
        // module's document().
        if (auto *pdfView = qobject_cast<QPdfView *>(view))
            pdfView->setDocument(document ? static_cast<PortDocument *>(document)->document()
                                          : nullptr);
    }
};

} // namespace

#include "pdf_module.moc"
