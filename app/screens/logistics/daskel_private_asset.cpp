/*
 * Fetches one document into memory, decides from its first bytes whether it is a PDF or a picture,
 * and shows it in a view of its own. `load()` drops the former document first, then either passes
 * the bytes to `openPdf()` or decodes the picture on a worker thread; a load that is still current
 * ends in `show()`, which sets title and page. After each wait the ticket and the scope are
 * checked again, because a newer load or `scopeChanged()` may have taken the screen over.
 * `m_scopeLost` is never cleared, and once set it forces the scope message.
 */
#include "screens/logistics/daskel_private_asset.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/session.h"
#include "core/workspace.h"
#include "l10n/lang_table.h"
#include "l10n/s.h"
#include "screens/logistics/model/endpoints.h"
#include "ui/image/picture_view.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/panes.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace daskel_private_asset {

const QString kTexts = QStringLiteral(":/logistics/daskel_asset.json");

} // namespace daskel_private_asset

DaskelPrivateAssetScreen::DaskelPrivateAssetScreen(QString kind, qint64 id, QString label,
                                                   QWidget *parent)
    : KScreen(parent), m_kind(std::move(kind)), m_id(id), m_label(std::move(label)),
      m_token(KSession::instance().bearer()),
      m_workspaceKey(KWorkspaceStore::instance().current().key()),
      m_workspaceHost(KWorkspaceStore::instance().current().host())
{
    setObjectName(QStringLiteral("DaskelPrivateAssetScreen"));
    // The document's view is the body's own page, beside the loading view and the message.
    KScreenFrameOptions options;
    options.scroll = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("daskel-asset"), options);
    m_bar = frame.bar;
    m_stack = frame.body;
    m_loading = frame.loading;
    m_loading->setObjectName(QStringLiteral("daskel_asset_loading"));
    m_messagePage = new QWidget;
    auto *column = new QVBoxLayout(m_messagePage);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    column->addStretch(1);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("daskel_asset_message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    column->addWidget(m_message);
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("daskel_asset_retry"));
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, [this] { reload(); });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_stack->addWidget(m_messagePage);

    connect(&KSession::instance(), &KSession::changed, this,
            &DaskelPrivateAssetScreen::scopeChanged);
    connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this,
            &DaskelPrivateAssetScreen::scopeChanged);
    show(scopeValid() ? View::Loading : View::Scope);
}

DaskelPrivateAssetScreen::~DaskelPrivateAssetScreen()
{
    dropDocument();
}

bool DaskelPrivateAssetScreen::validSelection(const QString &kind, qint64 id)
{
    const bool knownKind = kind == u"staff" || kind == u"receipt" || kind == u"license-front" ||
                           kind == u"license-back";
    return knownKind && id > 0 && id < 10'000'000'000;
}

QString DaskelPrivateAssetScreen::formatOf(const QByteArray &bytes)
{
    // 12 MiB is 12582912 bytes: a body of that size passes, one of 12582913 gives the empty
    // format, which `load()` treats as an error.
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    // A WebP file is a RIFF container with its type at bytes 8 to 11, after four bytes of length,
    // hence the two separate tests and the minimum of 12 bytes.
    if (bytes.startsWith("\xFF\xD8\xFF") ||
        bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8)) ||
        (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP"))
        return QStringLiteral("image");
    return {};
}

QImage DaskelPrivateAssetScreen::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A picture of 4800 × 3000 is read as 2400 × 1500. The product is taken in 64 bits because a
    // height from 894785 on would overflow an int, and `max` keeps a very flat picture from
    // reaching height 0: 30000 × 5 gives 1.
    if (size.isValid() && size.width() > kMaxDecodeWidth)
        reader.setScaledSize(
            QSize(kMaxDecodeWidth,
                  std::max(1, int(qint64(size.height()) * kMaxDecodeWidth / size.width()))));
    QImage image = reader.read();
    // The size above is the one before the orientation is applied. A picture stored as 2000 × 3000
    // and turned by 90 degrees comes out 3000 wide and is brought to 2400 × 1600 here. One whose
    // size was unknown before reading is caught here too.
    if (!image.isNull() && image.width() > kMaxDecodeWidth)
        image = image.scaledToWidth(kMaxDecodeWidth, Qt::SmoothTransformation);
    return image;
}

QString DaskelPrivateAssetScreen::text(const QString &lang, const QString &key)
{
    const QString column = lang == u"ja" || lang == u"jp" ? QStringLiteral("ja")
                           : lang == u"pt"                ? QStringLiteral("pt")
                                                          : QStringLiteral("en");
    return KLangTable::of(daskel_private_asset::kTexts).text(column, key);
}

QString DaskelPrivateAssetScreen::t(const QString &key) const
{
    return text(S::lang(), key);
}

bool DaskelPrivateAssetScreen::scopeValid() const
{
    // The latch comes first: signing in again with the same token does not bring the scope back.
    // An empty token never counts as a scope.
    if (m_scopeLost)
        return false;
    const KWorkspace &current = KWorkspaceStore::instance().current();
    return current.key() == u"velmar" && !m_token.isEmpty() &&
           KSession::instance().bearer() == m_token && current.key() == m_workspaceKey &&
           current.host() == m_workspaceHost;
}

bool DaskelPrivateAssetScreen::holdsDocument() const
{
    return !m_bytes.isEmpty() || !m_image.isNull() || m_document || m_buffer || m_documentView;
}

void DaskelPrivateAssetScreen::scopeChanged()
{
    if (!scopeValid()) {
        // Once lost, the scope stays lost: a pending answer is void and the document goes.
        m_scopeLost = true;
        [[maybe_unused]] const KLoadTicket superseded = loadCycle().nextTicket();
        dropDocument();
    }
    if (m_scopeLost)
        show(View::Scope);
    else
        show(m_view);
}

void DaskelPrivateAssetScreen::dropDocument()
{
    // The view goes first because it came from `m_document`, then the document, which reads from
    // `m_buffer`, and only then the buffer. `m_buffer` shares its data with `m_bytes`, so the
    // memory is released only when both are cleared. A second call finds nothing to do.
    if (m_documentView) {
        m_stack->removeWidget(m_documentView);
        delete m_documentView.data();
    }
    m_document.reset();
    m_buffer.reset();
    m_image = QImage();
    m_bytes = QByteArray();
}

QCoro::Task<void> DaskelPrivateAssetScreen::load(KLoadTicket ticket)
{
    dropDocument();
    if (!scopeValid()) {
        m_scopeLost = true;
        show(View::Scope);
        co_return;
    }
    if (!validSelection(m_kind, m_id)) {
        show(View::Error);
        co_return;
    }
    show(View::Loading);

    kjson::Object query{{"kind", kjson::jstr(m_kind)}, {"id", m_id}};
    QCoro::Task<QByteArray> pending = KApi::instance().getAttachmentBytes(
        area::logistics::endpoints::kDaskelAsset.url(), std::move(query), kTimeout, kMaxBytes + 1);
    // The failure's own message is not shown.
    KOutcome<QByteArray> fetched = co_await kAttempt(std::move(pending));
    // No `show()` here: whatever superseded this load sets the page itself.
    if (!ticket.alive() || !scopeValid())
        co_return;
    QByteArray bytes = fetched ? fetched.take() : QByteArray();
    const QString format = fetched ? formatOf(bytes) : QString();
    if (format.isEmpty()) {
        show(View::Error);
        co_return;
    }
    m_bytes = std::move(bytes);
    if (format == u"pdf") {
        openPdf();
        co_return;
    }
    // `QtConcurrent::run` copies its arguments, so the worker keeps its own reference to the bytes
    // even when `dropDocument()` clears `m_bytes` meanwhile.
    QFuture<QImage> decoding = QtConcurrent::run(&DaskelPrivateAssetScreen::decode, m_bytes);
    QImage image = co_await decoding;
    if (!ticket.alive() || !scopeValid())
        co_return;
    if (image.isNull()) {
        m_bytes = QByteArray();
        show(View::Unreadable);
        co_return;
    }
    m_image = std::move(image);
    // The picture is all the view needs; the encoded bytes go at once.
    m_bytes = QByteArray();
    auto *picture = new KPictureView(m_image, KPictureView::Fit::Contain);
    picture->setObjectName(QStringLiteral("daskel_asset_picture"));
    auto *zoom = new KZoomImageView(picture, kMinZoom, kMaxZoom);
    zoom->setObjectName(QStringLiteral("daskel_asset_image"));
    // `QStackedLayout` ignores the size hint of a page with this policy, so a large picture does
    // not force its size on the screen.
    zoom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_documentView = zoom;
    m_stack->addWidget(zoom);
    show(View::Image);
}

void DaskelPrivateAssetScreen::openPdf()
{
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<KPdfDocument>();
    // A status that comes after a newer load began (or the scope was lost) is not this one's.
    const int seq = loadCycle().seq();
    // Connected before `load()` so that no status is missed, and queued because the handler
    // deletes the document: a direct call would destroy it inside its own signal. A document that
    // opens with no pages counts as unreadable too.
    connect(
        m_document.get(), &KPdfDocument::statusChanged, this,
        [this, seq](KPdfStatus status) {
            if (seq != loadCycle().seq() || !m_document)
                return;
            if (status == KPdfStatus::Error ||
                (status == KPdfStatus::Ready && m_document->pageCount() < 1)) {
                dropDocument();
                show(View::Unreadable);
            }
        },
        Qt::QueuedConnection);
    QWidget *view = m_document->makeView(true);
    view->setObjectName(QStringLiteral("daskel_asset_pdf"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    m_documentView = view;
    m_stack->addWidget(view);
    // The buffer has to stay open and in place for as long as the document reads it, hence the
    // member.
    m_document->load(m_buffer.get());
    if (m_document && m_documentView)
        show(View::Pdf);
}

// Inside this class the name means this overload, not `QWidget::show()`. Every page change goes
// through it, so that no call can bring another page up after the scope is lost.
void DaskelPrivateAssetScreen::show(View view)
{
    if (m_scopeLost)
        view = View::Scope;
    m_view = view;
    m_bar->setTitle(m_label.isEmpty() ? t(QStringLiteral("title")) : m_label);
    switch (view) {
    case View::Loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    case View::Scope:
    case View::Error:
    case View::Unreadable:
        m_message->setText(
            t(view == View::Scope ? QStringLiteral("scope") : QStringLiteral("error")));
        m_retry->setText(t(QStringLiteral("retry")));
        // The button belongs to `View::Error` alone; a document that could not be read shows the
        // same text without it.
        m_retry->setVisible(view == View::Error);
        m_stack->setCurrentWidget(m_messagePage);
        break;
    case View::Pdf:
    case View::Image:
        if (m_documentView)
            m_stack->setCurrentWidget(m_documentView);
        break;
    }
}
