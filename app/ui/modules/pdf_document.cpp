/*
 * Forwards each call to the port that the PDF module made in the constructor, and answers by
 * itself when there is none. The port is asked for once, so a document made without the module
 * stays without it for life. In that case `m_failed` stands in for the document's state: a load
 * sets it, `close` clears it, and `status` and `error` read it.
 */
#include "ui/modules/pdf_document.h"

#include "ui/modules/module_loader.h"

#include <QMetaObject>
#include <QWidget>

namespace {

KPdfModule *pdfModule()
{
    return kmodules::get<KPdfModule>(QStringLiteral("pdf"));
}

} // namespace

KPdfDocument::KPdfDocument(QObject *parent) : QObject(parent)
{
    if (KPdfModule *pdf = pdfModule())
        m_port = pdf->document(this, [this](KPdfStatus status) { Q_EMIT statusChanged(status); });
}

// The port goes first and takes the module's document with it.
KPdfDocument::~KPdfDocument() = default;

bool KPdfDocument::available()
{
    return pdfModule() != nullptr;
}

QObject *KPdfDocument::object() const
{
    return m_port ? m_port->object() : nullptr;
}

KPdfError KPdfDocument::load(const QString &path)
{
    if (m_port)
        return m_port->load(path);
    // No signal goes out here: the caller has the failure as the return value.
    m_failed = true;
    return KPdfError::Unknown;
}

void KPdfDocument::load(QIODevice *device)
{
    if (m_port) {
        m_port->load(device);
        return;
    }
    m_failed = true;
    // As a document that fails to read reports it: after the caller has connected.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT statusChanged(KPdfStatus::Error); }, Qt::QueuedConnection);
}

void KPdfDocument::close()
{
    if (m_port)
        m_port->close();
    m_failed = false;
}

KPdfStatus KPdfDocument::status() const
{
    if (m_port)
        return m_port->status();
    return m_failed ? KPdfStatus::Error : KPdfStatus::Null;
}

KPdfError KPdfDocument::error() const
{
    if (m_port)
        return m_port->error();
    return m_failed ? KPdfError::Unknown : KPdfError::None;
}

int KPdfDocument::pageCount() const
{
    return m_port ? m_port->pageCount() : 0;
}

QSizeF KPdfDocument::pagePointSize(int page) const
{
    return m_port ? m_port->pagePointSize(page) : QSizeF();
}

QImage KPdfDocument::render(int page, QSize size)
{
    return m_port ? m_port->render(page, size) : QImage();
}

QWidget *KPdfDocument::makeView(bool fitWidth)
{
    // A document without a port gets the plain widget, and the module is not asked.
    if (KPdfModule *pdf = m_port ? pdfModule() : nullptr)
        return pdf->view(m_port.get(), fitWidth);
    return new QWidget;
}

void KPdfDocument::setViewDocument(QWidget *view, KPdfDocument *document)
{
    // A document without a port counts as none, so the view is emptied rather than left on its
    // former document.
    if (KPdfModule *pdf = pdfModule())
        pdf->setViewDocument(view, document ? document->m_port.get() : nullptr);
}
