// The detail modal's drawing area: the strip of files, the selection of file and page, the
// loading and caching of metadata, page images and DXF drawings, and the viewer of each kind.
#include "core/detach.h"
#include "kits/tv_frame/dxf_view.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_frame_type.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace {

const QColor kFilesGrey(tv_frame_style::kModalFilesFilesGrey);
// Serves both as the background of the drawing area and as the ink on the selected chip, so a
// change shows in both places.
const QColor kFilesDark(tv_frame_style::kModalFilesFilesDark);

/// Largest decoded page the modal accepts, in megabytes.
constexpr int kFilesDecodeLimitMb = 256;

// Runs on a worker thread, started by loadPage(), so it must not touch the modal or its items.
// Failure is told by a null image.
QImage filesDecode(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened, since QBuffer ignores setData() while it
    // is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is a static setting of QImageReader and so holds for the whole process, not just
    // for this reader. An image that would need more fails to read.
    reader.setAllocationLimit(kFilesDecodeLimitMb);
    // Applies the orientation stored in the image, so a photo taken sideways comes out upright.
    reader.setAutoTransform(true);
    QImage image;
    reader.read(&image);
    return image;
}

// Kinds outside the four named here get the last icon, the same one buildFileView() shows with its
// "no preview" message.
VaduIcon filesIconOf(const QString &kind)
{
    if (kind == QLatin1String("pdf"))
        return VaduIcon{0xF1C1};
    if (kind == QLatin1String("image"))
        return VaduIcon{0xF03E};
    if (kind == QLatin1String("dxf"))
        return VaduIcon{0xF568};
    if (kind == QLatin1String("glb"))
        return VaduIcon{0xF1B2};
    return VaduIcon{0xF15B};
}

// Names the kinds that ensure() loads through the modal's own caches. "glb" is not among them
// because the 3D view fetches its model through the loader it is given.
bool filesLoadable(const QString &kind)
{
    return kind == QLatin1String("pdf") || kind == QLatin1String("image") ||
           kind == QLatin1String("dxf");
}

// File 12, page 3 gives "12:3". The colon ends the file id, which failFile() relies on when it
// looks for the pages of one file by prefix.
QString filesPageKey(qint64 fileId, int page)
{
    return QString::number(fileId) + QLatin1Char(':') + QString::number(page);
}

} // namespace

// Answers 1 for an index out of range, for a file whose description is not in yet and for a count
// below 2, so callers can use the result without checking. A count of 3 gives 3.
int VaduModal::pagesOf(int index) const
{
    const QList<vadu_modal::File> &files = drawings();
    if (index < 0 || index >= files.size())
        return 1;
    const auto meta = m_meta.constFind(files[index].id);
    if (meta == m_meta.cend())
        return 1;
    const qint64 pages = meta->pages;
    // The count is capped while still 64 bits wide, so a huge number cannot wrap when it is
    // narrowed to int.
    return pages < 2 ? 1 : int(std::min<qint64>(pages, 1'000'000));
}

// Makes the selection, redraws, then asks for what is missing. The index is clamped to the list,
// but the page is bounded only from below; step() and the pager buttons keep it within the known
// count.
void VaduModal::pick(int index, int page)
{
    const QList<vadu_modal::File> &files = drawings();
    if (files.isEmpty())
        return;
    m_index = std::clamp(index, 0, int(files.size()) - 1);
    m_page = std::max(1, page);
    rebuild();
    // Looked up after the rebuild, since buildViewer() creates the chips anew and an earlier
    // pointer would belong to the old strip.
    if (m_index < m_chips.size() && m_chips[m_index]) {
        QGraphicsObject *chip = m_chips[m_index];
        // The chip sits in the strip's content item, so the scrolling window is its grandparent.
        const QGraphicsItem *window =
            chip->parentItem() ? chip->parentItem()->parentItem() : nullptr;
        const qreal windowWidth = window ? window->boundingRect().width() : 0;
        const qreal centre = chip->pos().x() + chip->boundingRect().width() / 2;
        // Brings the chip to the middle of the window. A chip at 300 with a width of 100 has its
        // centre at 350, and a window of 600 gives the offset 50. For the first chips the result
        // is negative and is passed on as it is.
        m_stripScroll->animateTo(centre - windowWidth / 2);
    }
    ensure();
}

// Walks through pages first and files second. From page 3 of 3 a step forward goes to page 1 of
// the next file; a step back from there goes to page 1 of the previous file, not to its last page.
// At either end of the list nothing happens.
void VaduModal::step(int direction)
{
    const QList<vadu_modal::File> &files = drawings();
    if (files.isEmpty())
        return;
    const int index = std::clamp(m_index, 0, int(files.size()) - 1);
    if (direction < 0) {
        if (m_page >= 2)
            pick(index, m_page - 1);
        else if (index > 0)
            pick(index - 1, 1);
        return;
    }
    // Until the description is in, pagesOf() says 1, so a step forward leaves the file at once.
    if (m_page < pagesOf(index))
        pick(index, m_page + 1);
    else if (index + 1 < files.size())
        pick(index + 1, 1);
}

// Starts at most one load for the selected file and page: first the description, then the drawing
// or the page. loadMeta() calls it again when the description has arrived, which moves the chain
// on. Repeated calls are harmless because cached data and the markers in m_inflight end them
// early.
void VaduModal::ensure()
{
    const QList<vadu_modal::File> &files = drawings();
    if (files.isEmpty())
        return;
    const vadu_modal::File &file = files[std::clamp(m_index, 0, int(files.size()) - 1)];
    const qint64 fileId = file.id;
    const QString kind = file.kind;
    if (!filesLoadable(kind))
        return;
    const qint64 detail = detailId();
    const bool failed = m_errors.contains(fileId);
    if (!m_meta.contains(fileId)) {
        // A description that failed is not asked for again.
        if (failed)
            return;
        const QString marker = QStringLiteral("m") + QString::number(fileId);
        if (m_inflight.contains(marker))
            return;
        // The marker goes in before the coroutine is called, because a QCoro task runs at once up
        // to its first suspension. If it finished there, its removal of the marker would come too
        // early and the marker would stay for good.
        m_inflight.insert(marker);
        // The rest follows once the metadata is in.
        kDetach(loadMeta(m_config.request, detail, fileId),
                QStringLiteral("loading a file description"));
        return;
    }
    if (kind == QLatin1String("dxf")) {
        if (m_dxf.contains(fileId) || failed)
            return;
        // Refuses the drawing by its announced size before anything is downloaded. A size equal to
        // the limit is still accepted.
        const qint64 size = m_meta.value(fileId).size;
        if (size > m_config.host.maxBytes) {
            m_errors.insert(fileId, t(QStringLiteral("m_no_preview")));
            rebuild();
            Q_EMIT fileSettled(fileId);
            return;
        }
        const QString marker = QStringLiteral("d") + QString::number(fileId);
        if (m_inflight.contains(marker))
            return;
        m_inflight.insert(marker);
        kDetach(loadDxf(detail, fileId), QStringLiteral("loading a drawing"));
        return;
    }
    const QString key = filesPageKey(fileId, m_page);
    // The bytes are stored before they are decoded, so this also holds while the decoding is still
    // running.
    if (m_pageBytes.contains(key))
        return;
    const QString marker = QStringLiteral("p") + key;
    if (m_inflight.contains(marker))
        return;
    m_inflight.insert(marker);
    kDetach(loadPage(detail, fileId, m_page), QStringLiteral("loading a drawing page"));
}

// Keeps the request it was started for, to recognise after the wait whether the modal has moved on
// to another order.
QCoro::Task<> VaduModal::loadMeta(VaduModalRequest::Ptr request, qint64 detailId, qint64 fileId)
{
    QPointer<VaduModal> self(this);
    // Source and language are copied before the wait, so the call does not read a configuration
    // that may be replaced meanwhile.
    VaduSource *source = m_config.source;
    const QString lang = m_config.lang;
    QCoro::Task<std::optional<kjson::Object>> call =
        vaduModalAttempt<kjson::Object>([source, detailId, fileId, lang] {
            if (!source)
                throw VaduUnsupportedError("fileMeta");
            return source->fileMeta(detailId, fileId, lang);
        });
    std::optional<kjson::Object> meta = co_await std::move(call);
    if (!self)
        co_return;
    // Has to come before the ensure() calls below. With the marker still in place they would take
    // this load for a running one and return.
    m_inflight.remove(QStringLiteral("m") + QString::number(fileId));
    if (!meta) {
        failFile(fileId);
        co_return;
    }
    // A description for an order no longer shown is dropped; the order shown now may need the
    // same file, which the marker kept it from asking for meanwhile.
    if (!current(request)) {
        ensure();
        co_return;
    }
    // Stored before the rebuild, which reads the page count from it, and before ensure(), which
    // needs it to go on to the content.
    m_meta.insert(fileId, vadu_modal::FileMeta::fromJson(*meta));
    rebuild();
    Q_EMIT fileSettled(fileId);
    // Works from the selection as it is now, not from `fileId`. If another file was picked during
    // the wait, that one is loaded next.
    ensure();
}

// Waits twice, for the text and for the parser, and checks after each wait that the modal still
// exists.
QCoro::Task<> VaduModal::loadDxf(qint64 detailId, qint64 fileId)
{
    QPointer<VaduModal> self(this);
    VaduSource *source = m_config.source;
    const qint64 maxBytes = m_config.host.maxBytes;
    QCoro::Task<std::optional<QString>> call =
        vaduModalAttempt<QString>([source, detailId, fileId] {
            if (!source)
                throw VaduUnsupportedError("fileRaw");
            return source->fileRaw(detailId, fileId);
        });
    std::optional<QString> raw = co_await std::move(call);
    if (!self)
        co_return;
    if (!raw) {
        failFile(fileId);
        co_return;
    }
    QString text = std::move(*raw);
    // The description's size is the server's word; the text itself decides.
    if (text.size() > maxBytes) {
        // The cleanup is written out here because failFile() would store the general error text
        // instead of the "no preview" one.
        m_inflight.remove(QStringLiteral("d") + QString::number(fileId));
        m_errors.insert(fileId, t(QStringLiteral("m_no_preview")));
        rebuild();
        Q_EMIT fileSettled(fileId);
        co_return;
    }
    // The parser gets its own UTF-8 copy, so the original text can be released before the wait
    // instead of being held through it.
    QFuture<VaduDxfDrawing> parsing = vaduParseDxfAsync(text.toUtf8());
    text.clear();
    VaduDxfDrawing drawing = co_await parsing;
    if (!self)
        co_return;
    m_inflight.remove(QStringLiteral("d") + QString::number(fileId));
    // A drawing without content is recorded as an error, so the user reads a message instead of
    // facing a blank sheet. A usable one is stored behind a shared pointer, which lets later
    // rebuilds show it without parsing again.
    if (drawing.isEmpty())
        m_errors.insert(fileId, t(QStringLiteral("m_no_preview")));
    else
        m_dxf.insert(fileId, std::make_shared<const VaduDxfDrawing>(std::move(drawing)));
    rebuild();
    Q_EMIT fileSettled(fileId);
}

// Downloads and decodes one page, with a rebuild after both stages. The marker stays until the
// decoding ends, unlike the bytes, which are in the cache from the first stage on.
QCoro::Task<> VaduModal::loadPage(qint64 detailId, qint64 fileId, int page)
{
    QPointer<VaduModal> self(this);
    VaduSource *source = m_config.source;
    const QString key = filesPageKey(fileId, page);
    QCoro::Task<std::optional<QByteArray>> call =
        vaduModalAttempt<QByteArray>([source, detailId, fileId, page] {
            if (!source)
                throw VaduUnsupportedError("filePage");
            return source->filePage(detailId, fileId, page);
        });
    const std::optional<QByteArray> answer = co_await std::move(call);
    if (!self)
        co_return;
    if (!answer) {
        failFile(fileId);
        co_return;
    }
    const QByteArray bytes = *answer;
    // Having bytes but no image is how buildFileView() recognises a page being decoded and keeps
    // the previous one on screen.
    m_pageBytes.insert(key, bytes);
    rebuild();
    // Decoded off the UI thread; a page that cannot be decoded fails like a failed load.
    QFuture<QImage> decoding = QtConcurrent::run(filesDecode, bytes);
    QImage image = co_await decoding;
    if (!self)
        co_return;
    m_inflight.remove(QStringLiteral("p") + key);
    // Covers damaged data, unknown formats and images above the allocation limit. The bytes stay
    // cached, so ensure() does not fetch this page again.
    if (image.isNull()) {
        failFile(fileId);
        co_return;
    }
    m_pageImages.insert(key, std::move(image));
    rebuild();
    Q_EMIT fileSettled(fileId);
}

// Records the failure for the whole file: after one failed page, buildFileView() shows the error
// for its other pages too. Markers of all three load types are cleared, since the caller does not
// say which load failed.
void VaduModal::failFile(qint64 fileId)
{
    const QString id = QString::number(fileId);
    m_inflight.remove(QStringLiteral("m") + id);
    m_inflight.remove(QStringLiteral("d") + id);
    // The colon keeps other files out: "p12:" matches "p12:3" but not "p120:1".
    const QString pages = QStringLiteral("p") + id + QLatin1Char(':');
    for (auto it = m_inflight.begin(); it != m_inflight.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase() returns and
        // advances by itself only when nothing was removed.
        if (it->startsWith(pages))
            it = m_inflight.erase(it);
        else
            ++it;
    }
    m_errors.insert(fileId, t(QStringLiteral("m_error")));
    rebuild();
    Q_EMIT fileSettled(fileId);
}

// Lays out a strip of file chips, 50 high, with the selected file below it. With no files it shows
// a message and returns, and buildFileView() depends on that because it indexes the list
// unchecked.
void VaduModal::buildViewer(QGraphicsItem *parent, QRectF box)
{
    auto *pane = new VaduModalBox(QRectF(0, 0, box.width(), box.height()), kFilesDark, 0, parent);
    pane->setObjectName(QStringLiteral("vadu-modal-viewer"));
    pane->setPos(box.topLeft());
    const QList<vadu_modal::File> &files = drawings();
    if (files.isEmpty()) {
        center(VaduIcon{0xF568}, t(QStringLiteral("m_no_drawing")), kFilesGrey)(pane, box.size());
        return;
    }
    const qreal stripHeight = 50;
    // The scroll state belongs to the modal, not to the strip, so pick() can animate it although
    // the strip is created anew here.
    auto *strip = new VaduModalScrollBody(QSizeF(box.width(), stripHeight), m_stripScroll, pane);
    strip->setObjectName(QStringLiteral("vadu-modal-strip"));
    // The stored index may come from an order with more files, so it is clamped again before use.
    const int selected = std::clamp(m_index, 0, int(files.size()) - 1);
    qreal x = 10;
    const QFont font = vaduFont(tv_frame_type::kFileTabPx, 800);
    for (int i = 0; i < files.size(); ++i) {
        const vadu_modal::File &file = files[i];
        const bool on = i == selected;
        const QString &label = file.label;
        // A label measuring 100 gets 102 and makes a chip of 12 + 16 + 8 + 102 + 12 = 150. Long
        // labels stop at 236, which makes a chip of 284.
        const qreal labelWidth = std::min<qreal>(280 - 44, VaduModalText::widthOf(label, font) + 2);
        const qreal width = 12 + 16 + 8 + labelWidth + 12;
        auto *chip = new VaduModalBox(
            QRectF(0, 0, width, 34), on ? Qt::white : QColor(tv_frame_style::kBuildViewerChipBlack),
            17, strip->content());
        chip->setObjectName(QStringLiteral("vadu-file-chip"));
        chip->setData(0, label);
        // Captures the position, not the file. A tap on the chip already selected goes back to its
        // first page.
        chip->setOnTap([this, i] {
            bump();
            pick(i, 1);
        });
        chip->setPos(x, 8);
        const QColor ink = on ? kFilesDark : QColor(tv_frame_style::kBuildViewerInkAliceBlue);
        auto *icon = new VaduModalIcon(filesIconOf(file.kind), 16, ink, chip);
        icon->setPos(12, 9);
        auto *text = new VaduModalText(label, font, ink, labelWidth, 1, Qt::AlignLeft, chip);
        text->setPos(36, (34 - text->height()) / 2);
        m_chips << chip;
        x += width + 6;
    }
    // After the last chip x already includes a gap of 6, so adding 4 gives a right margin of 10,
    // equal to the left one. The key holds the order id, which gives different orders different
    // keys.
    strip->attach(QStringLiteral("strip:") + QString::number(detailId()), x + 4);
    auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, pane);
    holder->setPos(0, stripHeight);
    buildFileView(holder, QRectF(0, 0, box.width(), box.height() - stripHeight));
}

// Decides in a fixed order: 3D model, kind without preview, recorded error, content, and a spinner
// when there is nothing to draw yet. The pager and the zoom hint are laid on top at the end. The
// list of files must not be empty.
void VaduModal::buildFileView(QGraphicsItem *parent, QRectF box)
{
    const QList<vadu_modal::File> &files = drawings();
    const int index = std::clamp(m_index, 0, int(files.size()) - 1);
    const vadu_modal::File &file = files[index];
    const qint64 fileId = file.id;
    const QString &kind = file.kind;
    const qint64 detail = detailId();
    const QSizeF size = box.size();

    if (kind == QLatin1String("glb")) {
        const QString key = QStringLiteral("3d:%1:%2").arg(detail).arg(fileId);
        Vadu3dViewConfig config;
        config.key = key;
        VaduSource *source = m_config.source;
        // The lambda is no coroutine: it just returns the source's task, so its captures are not
        // needed after the call. It holds the source pointer directly and does not reach into the
        // modal.
        config.loader = [source, detail, fileId]() -> QCoro::Task<QByteArray> {
            if (!source)
                throw VaduUnsupportedError("fileModel");
            return source->fileModel(detail, fileId);
        };
        config.lang = m_config.lang;
        QPointer<VaduModal> self(this);
        config.onInteract = [self] {
            if (self)
                self->bump();
        };
        // The viewer address comes first and the file's own address second. With neither, the 3D
        // view gets no action.
        QString url = file.viewerUrl;
        if (url.isEmpty())
            url = file.url;
        if (!url.isEmpty() && m_config.host.openViewer) {
            config.action =
                Vadu3dAction{t(QStringLiteral("m_3d_open")), VaduIcon{0xF1B2}, [self, url] {
                                 if (self && self->m_config.host.openViewer)
                                     self->m_config.host.openViewer(url);
                             }};
        }
        // The same model is moved into the new item tree and resized. Creating a new view on each
        // rebuild would lose its state. The key joins order and file, such as "3d:4512:7", so
        // another file gets a fresh view.
        if (m_model && m_modelKey == key) {
            m_model->setParentItem(parent);
            m_model->setConfig(std::move(config));
            m_model->setSize(size);
        } else {
            delete m_model;
            m_model = new Vadu3dView(std::move(config), size, parent);
            m_model->setObjectName(QStringLiteral("vadu-modal-3d"));
            m_modelKey = key;
        }
        m_model->setPos(box.topLeft());
        return;
    }
    if (!filesLoadable(kind)) {
        center(VaduIcon{0xF15B}, t(QStringLiteral("m_no_preview")) + QLatin1Char('\n') + file.label,
               kFilesGrey)(parent, size);
        return;
    }
    // Checked before the caches, so a file with a recorded error shows its message even if some of
    // its pages are loaded.
    const auto error = m_errors.constFind(fileId);
    if (error != m_errors.cend()) {
        center(VaduIcon{0xF071}, *error, kFilesGrey)(parent, size);
        return;
    }

    // Tells the end of the function whether something was drawn: without content there is a
    // spinner, and with content there is the zoom hint.
    bool content = false;
    if (kind == QLatin1String("dxf")) {
        const auto drawing = m_dxf.constFind(fileId);
        if (drawing != m_dxf.cend()) {
            auto *sheet =
                new VaduModalBox(QRectF(0, 0, size.width(), size.height()), Qt::white, 0, parent);
            auto *view = new VaduDxfView(*drawing, size, sheet);
            view->setObjectName(QStringLiteral("vadu-modal-dxf"));
            content = true;
        }
    } else {
        const QString key = filesPageKey(fileId, m_page);
        const auto decoded = m_pageImages.constFind(key);
        QImage image;
        if (decoded != m_pageImages.cend()) {
            image = *decoded;
            m_lastImage = image;
        } else if (m_pageBytes.contains(key)) {
            // Decoding: the page shown before stays until the new one is ready.
            image = m_lastImage;
        }
        // Still null while the bytes are on their way, and also during decoding if no page was
        // shown before. Both cases fall through to the spinner.
        if (!image.isNull()) {
            auto *sheet =
                new VaduModalBox(QRectF(0, 0, size.width(), size.height()),
                                 QColor(tv_frame_style::kBuildFileViewSheetWhiteSmoke), 0, parent);
            // The key is that of the wanted page even while the previous image stands in for it.
            // When the decoded image arrives the key matches, and the same item just receives the
            // new picture. A different page gets a new item.
            if (m_zoomItem && m_zoomKey == key) {
                m_zoomItem->setParentItem(sheet);
                m_zoomItem->setImage(image);
                m_zoomItem->setSize(size);
            } else {
                delete m_zoomItem;
                m_zoomItem = new VaduModalZoomImage(image, size, sheet);
                m_zoomItem->setObjectName(QStringLiteral("vadu-modal-page"));
                m_zoomKey = key;
            }
            m_zoomItem->setPos(0, 0);
            content = true;
        }
    }
    if (!content) {
        auto *sheet =
            new VaduModalBox(QRectF(0, 0, size.width(), size.height()), Qt::white, 0, parent);
        sheet->setObjectName(QStringLiteral("vadu-modal-wait"));
        auto *spinner = new VaduModalSpinner(
            32, QColor(tv_frame_style::kBuildFileViewSpinnerDarkSlateBlue), sheet);
        spinner->setPos((size.width() - 32) / 2, (size.height() - 32) / 2);
    }
    const int pages = pagesOf(index);
    if (pages > 1) {
        const QFont font = vaduFont(tv_frame_type::kFilePagerPx, 800);
        const QFont tabular = font;
        const QString label =
            QString::number(m_page) + QStringLiteral(" / ") + QString::number(pages);
        // Measured with the page count on both sides, "12 / 12" for twelve pages, so the pager
        // keeps its width from page to page.
        const qreal textWidth =
            VaduModalText::widthOf(
                QString::number(pages) + QStringLiteral(" / ") + QString::number(pages), tabular) +
            4;
        // Margin, button, gap, text, gap, button, margin. A text width of 60 gives 8 + 32 + 6 + 60
        // + 6 + 32 + 8 = 152.
        const qreal width = 8 + 32 + 6 + textWidth + 6 + 32 + 8;
        auto *pager = new VaduModalBox(
            QRectF(0, 0, width, 44),
            QColor::fromRgba(tv_frame_style::kBuildFileViewPagerBlackAlpha85), 10, parent);
        pager->setObjectName(QStringLiteral("vadu-modal-pager"));
        pager->setData(0, label);
        pager->setPos(size.width() - 12 - width, 12);
        // The helper may capture by reference because it is used only within this block. The tap
        // handler outlives the block and therefore copies its target page.
        const auto button = [&](qreal at, VaduIcon icon, bool enabled, int target) {
            auto *b = new VaduModalBox(QRectF(0, 0, 32, 32),
                                       QColor::fromRgba(tv_frame_style::kBuildFileViewWhiteAlpha15),
                                       8, pager);
            b->setPos(at, 6);
            b->setOpacity(enabled ? 1 : 0.35);
            // A button without a target is dimmed and gets no handler. On page 1 of 3 the left one
            // is inactive and the right one leads to page 2.
            if (enabled) {
                b->setOnTap([this, target] {
                    bump();
                    pick(m_index, target);
                });
            }
            auto *glyph = new VaduModalIcon(icon, 14, Qt::white, b);
            glyph->setPos(9, 9);
        };
        button(8, VaduIcon{0xF053}, m_page >= 2, m_page - 1);
        auto *text =
            new VaduModalText(label, tabular, Qt::white, textWidth, 1, Qt::AlignHCenter, pager);
        text->setPos(8 + 32 + 6, (44 - text->height()) / 2);
        button(width - 8 - 32, VaduIcon{0xF054}, m_page < pages, m_page + 1);
    }
    if (content) {
        const QString hint = t(QStringLiteral("m_zoom_hint"));
        const QFont font = vaduFont(tv_frame_type::kFileZoomHintPx, 600);
        // Grows with the text up to the width of the area less 12 on either side; the text inside
        // has 10 on either side.
        const qreal width = std::min(size.width() - 24, VaduModalText::widthOf(hint, font) + 20);
        auto *box_ = new VaduModalBox(
            QRectF(0, 0, width, 28),
            QColor::fromRgba(tv_frame_style::kBuildFileViewBoxBlackAlpha70), 8, parent);
        box_->setObjectName(QStringLiteral("vadu-modal-hint"));
        // Lets presses through to the drawing underneath, so dragging can also begin on the hint.
        box_->setAcceptedMouseButtons(Qt::NoButton);
        auto *text = new VaduModalText(hint, font, Qt::white, width - 20, 1, Qt::AlignLeft, box_);
        text->setPos(10, (28 - text->height()) / 2);
        box_->setPos(12, size.height() - 12 - 28);
    }
}
