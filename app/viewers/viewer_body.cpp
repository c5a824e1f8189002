/*
 * Shows one viewer item: it awaits the item's plan, then a hub preview if the plan offers one, and
 * builds the view that fits the preview's format or the file's kind. `retry` starts each round,
 * the first included, and a ticket makes answers of an earlier round count for nothing. Views made
 * from bytes pass through small loader widgets that show a loading sign and later swap in the
 * finished view or a failure pane. Their coroutines check a guard after waiting, because the
 * widget may be gone by then. Outcomes meet in `settle`, which records success or failure and
 * tells listeners.
 */
#include "viewers/viewer_body.h"

#include "core/attempt.h"
#include "ui/runtime/load_cycle.h"
#include "viewers/cad3d/cad3d_view.h"
#include "viewers/dxf/dxf_tools_view.h"
#include "viewers/dxf/dxf_worker.h"

#include "viewers/viewer_controls.h"
#include "viewers/viewer_doc_views.h"
#include "viewers/viewer_hub.h"
#include "viewers/viewer_info.h"
#include "viewers/viewer_layout.h"
#include "viewers/viewer_sources.h"
#include "viewers/viewer_views.h"

#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/theme/roles.h"

#include <QBuffer>
#include <QImageReader>

#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include <QCoro/QCoroFuture>

namespace {

// Keeps the information button in the top-right corner of a drawing while the side column is
// hidden.
class BodyInfoCorner final : public QObject {
public:
    BodyInfoCorner(VwInfoLayout *layout, QWidget *button)
        : QObject(layout), m_layout(layout), m_button(button)
    {
        // Places the button at once; otherwise it would keep its default position until the
        // layout's first resize or show.
        place();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_layout &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // The event is only observed: returning true would keep the layout from handling its own
        // resize.
        return false;
    }

private:
    void place()
    {
        // Filters see the resize before the layout does: judge by the new width.
        m_button->setVisible(m_layout->width() < VwInfoLayout::kBreakpoint);
        // The button is 40 wide and ends 12 short of the right edge: in a layout 600 wide it spans
        // 548 to 588.
        m_button->setGeometry(m_layout->width() - 52, 48, 40, 40);
        m_button->raise();
    }
    VwInfoLayout *m_layout;
    QWidget *m_button;
};

constexpr qint64 kMaxPicturePixels = 100'000'000;
// Pictures are decoded at most this large (a 4096 × 4096 area, more than any screen shows),
// scaled while decoding with their shape kept: a phone's 48-megapixel photo would take 195 MB
// unscaled, which the image reader refuses.
constexpr qint64 kDecodedPicturePixels = 4096LL * 4096;

// Decodes picture bytes in a worker; null for bytes that are no picture or claim more than
// 100 megapixels (those are not decoded at all).
QCoro::Task<QImage> decodePicture(QByteArray bytes)
{
    // The worker holds its own reference to the bytes, and the buffer and reader live wholly
    // inside it, so nothing here depends on the widget that asked.
    QFuture<QImage> future = QtConcurrent::run([bytes] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Counted in 64 bits, since a claimed width times height can overflow an int. An unknown
        // size counts as 0 and passes both limits; `read` then decides, giving a null image for
        // bytes it cannot decode.
        const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (pixels > kMaxPicturePixels)
            return QImage();
        if (pixels > kDecodedPicturePixels) {
            // The factor applies to both sides, hence the root. For 8000 × 6000, 16,777,216 /
            // 48,000,000 gives k ≈ 0.591 and a size of 4729 × 3547, just under the limit. The
            // lower bound of 1 keeps a very thin strip from being rounded down to no height or
            // width.
            const double k = std::sqrt(double(kDecodedPicturePixels) / double(pixels));
            reader.setScaledSize(
                QSize(std::max(1, int(size.width() * k)), std::max(1, int(size.height() * k))));
        }
        return reader.read();
    });
    QImage image = co_await future;
    co_return image;
}

// Starts the item's bytes with the viewer's fetches cut at `limit`.
QCoro::Task<QByteArray> startCapped(const KViewerItem &item, qint64 limit)
{
    // The cap lives only for the call to `bytes()` and is gone before the caller awaits the task.
    // That is why this is a plain function: inside the coroutine below, the cap would stay in
    // force across the wait.
    const KViewerFetchCap cap(limit);
    return item.bytes();
}

// The item's bytes, fetched no further than `limit`; an answer cut there sets `tooBig` and
// gives no bytes.
QCoro::Task<QByteArray> cappedBytes(KViewerItem item, qint64 limit, std::shared_ptr<bool> tooBig)
{
    QCoro::Task<QByteArray> loading = startCapped(item, limit);
    QByteArray bytes;
    try {
        bytes = co_await std::move(loading);
    } catch (const KViewerError &error) {
        // Compares the text, not the pointer. Any other failure goes on to the caller, so that
        // "too large" and "could not be loaded" stay apart.
        if (std::string_view(error.what()) != "too_big")
            throw;
        *tooBig = true;
    }
    co_return bytes;
}

// A plan that fails does not end the load: the caller gets a default plan and goes on, with the
// kind then judged by the file's name.
QCoro::Task<KViewerPlan> safePlan(KViewerItem item)
{
    KViewerPlan plan;
    try {
        plan = co_await item.plan();
    } catch (...) {
        plan = KViewerPlan();
    }
    co_return plan;
}

// Calls a loader once and shows the view built from its bytes, or the failure's view.
class KBytesLoader final : public QWidget {
public:
    using Loader = std::function<QCoro::Task<QByteArray>()>;
    KBytesLoader(Loader loader, std::function<QWidget *(QByteArray)> builder,
                 std::function<QWidget *()> failure)
        : m_builder(std::move(builder)), m_failure(std::move(failure))
    {
        setObjectName(QStringLiteral("viewer-bytes"));
        kvw::bareColumn(this)->addWidget(new KLoading);
        run(std::move(loader));
    }

private:
    // `loader` is taken by value so that it moves into the coroutine's frame. A loader may itself
    // be a coroutine lambda, whose captures must live until its task has finished.
    QCoro::Task<void> run(Loader loader)
    {
        QPointer<KBytesLoader> guard(this);
        QByteArray bytes;
        bool ok = true;
        try {
            bytes = co_await loader();
        } catch (...) {
            ok = false;
        }
        if (!guard)
            co_return;
        // Exactly one of the two functions runs, and only now. Builders and failure functions may
        // settle the body, so calling one early would report a result that is not there yet.
        kvw::replaceContent(this, ok ? m_builder(std::move(bytes)) : m_failure());
    }
    std::function<QWidget *(QByteArray)> m_builder;
    std::function<QWidget *()> m_failure;
};

// A picture decoded from bytes in a worker, placed by `show` or replaced by `failure` when the
// bytes are no picture.
class KDecodedPicture final : public QWidget {
public:
    KDecodedPicture(QByteArray bytes, std::function<QWidget *(QImage)> show,
                    std::function<QWidget *()> failure)
        : m_show(std::move(show)), m_failure(std::move(failure))
    {
        kvw::bareColumn(this)->addWidget(new KLoading);
        run(std::move(bytes));
    }

private:
    QCoro::Task<void> run(QByteArray bytes)
    {
        QPointer<KDecodedPicture> guard(this);
        QImage image = co_await decodePicture(std::move(bytes));
        if (!guard)
            co_return;
        // A null image covers bytes that are no picture as well as pictures over the pixel limit;
        // both end in the same failure view.
        kvw::replaceContent(this, image.isNull() ? m_failure() : m_show(std::move(image)));
    }
    std::function<QWidget *(QImage)> m_show;
    std::function<QWidget *()> m_failure;
};

// A drawing read in a worker, then placed by `show` (which also decides for empty drawings).
class KDxfReading final : public QWidget {
public:
    KDxfReading(QByteArray bytes, std::function<QWidget *(KDxfLoaded)> show)
        : m_show(std::move(show))
    {
        setObjectName(QStringLiteral("viewer-dxf-reading"));
        kvw::bareColumn(this)->addWidget(new KLoading);
        run(std::move(bytes));
    }
    // The worker's search ends when the reading is no longer shown.
    ~KDxfReading() override { m_cancel->store(true); }

private:
    QCoro::Task<void> run(QByteArray bytes)
    {
        QPointer<KDxfReading> guard(this);
        // The flag is shared with the worker, so it outlives this widget, and the destructor can
        // set it while the worker still reads it.
        QFuture<KDxfLoaded> future = dxfLoadAsync(std::move(bytes), m_cancel);
        KDxfLoaded loaded = co_await future;
        if (!guard)
            co_return;
        // Null means that the reading is no longer wanted; the loading sign then stays until the
        // widget itself is replaced.
        if (QWidget *view = m_show(std::move(loaded)))
            kvw::replaceContent(this, view);
    }
    std::function<QWidget *(KDxfLoaded)> m_show;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
};

// A server picture loaded through the picture cache, with the plan's headers on the
// workspace's own host only.
class KNetPicture final : public QWidget {
public:
    KNetPicture(QString url, KMediaHeaders headers, std::function<QWidget *(QImage)> show,
                std::function<QWidget *()> failure, bool ring)
        : m_show(std::move(show)), m_failure(std::move(failure))
    {
        QVBoxLayout *column = kvw::bareColumn(this);
        // Without `ring` an empty widget holds the place while the picture loads.
        column->addWidget(ring ? static_cast<QWidget *>(new KLoading) : new QWidget);
        run(std::move(url), std::move(headers));
    }

private:
    QCoro::Task<void> run(QString url, KMediaHeaders headers)
    {
        QPointer<KNetPicture> guard(this);
        const QString absolute = kview::_abs(url);
        // Judged on the absolute address, the very one that is fetched, so a relative address is
        // resolved before it is decided whether the headers go along.
        const KMediaHeaders sent = viewerOwnHost(absolute) ? headers : KMediaHeaders();
        QImage image;
        try {
            const KCachedImage provider(absolute, sent);
            image = co_await provider.load();
        } catch (...) {
            // A failed load and an undecodable picture are treated alike from here on: both are a
            // null image.
            image = QImage();
        }
        if (!guard)
            co_return;
        kvw::replaceContent(this, image.isNull() ? m_failure() : m_show(std::move(image)));
    }
    std::function<QWidget *(QImage)> m_show;
    std::function<QWidget *()> m_failure;
};

} // namespace

KViewerBody::KViewerBody(KViewerItem item, ViewerStrings texts, KViewerBodyActions actions,
                         QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_texts(std::move(texts)),
      m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("viewer-body"));
    // Must exist before `retry`, which reads its sequence number and takes a ticket from it.
    m_cycle = new KLoadCycle(this);
    kvw::bareColumn(this);
    retry();
}

// A hub poll still running stops at its next check: the ticket dies with the body.
KViewerBody::~KViewerBody() = default;

// Gives a null image until a zoom box is registered in `m_zoom`, which happens for pictures and
// for SVG previews.
QImage KViewerBody::picture() const
{
    return m_zoom ? m_zoom->image() : QImage();
}

void KViewerBody::retry()
{
    // Only a repeated round drops the item's bytes and plan, so that it does not work from the
    // answers of the round before; the first one keeps whatever the item already holds.
    if (m_cycle->seq() > 0) {
        m_item.dropBytes();
        m_item.dropPlan();
    }
    m_settled = false;
    m_failed = false;
    // Cleared before the old view is replaced, so `picture` cannot reach into a zoom box that is
    // on its way out.
    m_zoom = nullptr;
    setView(new KLoading);
    load(m_cycle->nextTicket());
}

// Runs one round. After each wait two things are checked: the guard, for a body destroyed
// meanwhile, and the ticket, for a newer round. The guard comes first, and no member is touched
// before both hold.
QCoro::Task<void> KViewerBody::load(KLoadTicket ticket)
{
    QPointer<KViewerBody> guard(this);
    QCoro::Task<KViewerPlan> planning = safePlan(m_item);
    const KViewerPlan plan = co_await std::move(planning);
    if (!guard || !ticket)
        co_return;
    std::optional<KHubPreview> preview;
    if (plan.hub) {
        const KViewerPlan::Current current = [ticket] { return ticket.alive(); };
        QCoro::Task<std::optional<KHubPreview>> polling = plan.hub(current);
        // A poll that fails is not shown as an error: `preview` stays empty, and the view is
        // chosen from the plan as if there were no hub.
        KOutcome<std::optional<KHubPreview>> polled = co_await kAttempt(std::move(polling));
        if (!guard || !ticket)
            co_return;
        if (polled)
            preview = polled.take();
    }
    showResult(plan, preview);
}

// A preview's format overrides the file's own kind: a preview in `glb` is shown as a 3D model
// whatever the item is called. Without a preview the plan's kind counts, and the file name only
// when the plan names none.
void KViewerBody::showResult(const KViewerPlan &plan, const std::optional<KHubPreview> &preview)
{
    QWidget *view = nullptr;
    if (preview) {
        switch (preview->format) {
        case KHubFormat::dxf:
            view = forKind(KFileKind::dxf, plan, preview);
            break;
        case KHubFormat::pdf:
            view = forKind(KFileKind::pdf, plan, preview);
            break;
        case KHubFormat::glb:
            view = forKind(KFileKind::model3d, plan, preview);
            break;
        case KHubFormat::png:
            view = forKind(KFileKind::image, plan, preview);
            break;
        case KHubFormat::svg:
            // SVG is handled here rather than by `forKind`, since the zoom box takes the bytes
            // directly, with no decoding in a worker.
            view = withBytes(
                plan,
                [this, plan](QByteArray bytes) -> QWidget * {
                    auto *box = new KZoomBox;
                    if (!box->setSvg(bytes)) {
                        // The box has no parent yet, so nothing else would delete it.
                        delete box;
                        return fallback(m_texts.t(QStringLiteral("load_failed")), plan, true);
                    }
                    m_zoom = box;
                    settle(false);
                    return box;
                },
                preview);
            break;
        }
        // Wraps whatever was built, so the hint also stands above the loading sign and a failure
        // pane.
        if (preview->embedded)
            view = withHint(m_texts.t(QStringLiteral("embedded_preview")), view);
    } else {
        view = forKind(plan.kind.value_or(viewerKindOf(m_item.name())), plan, std::nullopt);
    }
    setView(view);
}

// Builds the view for `kind`. The returned widget is often just a loader, so the body may settle
// long after this returns; a failure pane returned directly has settled it already. With `hub`
// set, pictures and PDFs skip the plan's ready-made addresses and take the preview's bytes.
QWidget *KViewerBody::forKind(KFileKind kind, const KViewerPlan &plan,
                              const std::optional<KHubPreview> &hub)
{
    // Returns a function, not a pane: building the pane marks the body as failed, so that must
    // wait until the load has really failed.
    const auto loadFailed = [this, plan](bool retry) {
        return [this, plan, retry] {
            return fallback(m_texts.t(QStringLiteral("load_failed")), plan, retry);
        };
    };
    // The key is kept as a bare pointer and read later, so callers must pass a string literal.
    const auto message = [this, plan](const char *key, bool retry = false) {
        return [this, plan, key, retry] {
            return fallback(m_texts.t(QString::fromLatin1(key)), plan, retry);
        };
    };
    switch (kind) {
    case KFileKind::image:
        if (!hub && !plan.imageUrl.isEmpty())
            return networkImage(plan, plan.imageUrl, loadFailed(true));
        return withBytes(
            plan,
            [this, message](QByteArray bytes) -> QWidget * {
                return new KDecodedPicture(
                    std::move(bytes), [this](QImage image) { return imageView(std::move(image)); },
                    message("unsupported"));
            },
            hub);
    case KFileKind::pdf:
        // Pages drawn by the server need no PDF bytes. The body settles at once, before any page
        // has arrived.
        if (!hub && plan.pageUrl && plan.pages > 0) {
            settle(false);
            return new KPagedView(
                plan.pages,
                [this, plan, loadFailed](int index) {
                    // The view counts pages from 0 and the address from 1: index 0 asks for page
                    // 1.
                    return networkImage(plan, plan.pageUrl(index + 1), loadFailed(true));
                },
                m_texts, false);
        }
        return withBytes(
            plan,
            [this, plan, loadFailed](QByteArray bytes) -> QWidget * {
                // A PDF that cannot be shown falls back to the plan's picture, and to the failure
                // pane if there is none or it fails too. No retry is offered in either case.
                auto failure = [this, plan, loadFailed]() -> QWidget * {
                    if (!plan.imageUrl.isEmpty())
                        return networkImage(plan, plan.imageUrl, loadFailed(false));
                    return loadFailed(false)();
                };
                auto *pdf = new KLocalPdfView(std::move(bytes), m_texts, failure);
                // The signal alone does not prove success; only a document with pages settles the
                // body.
                connect(pdf, &KLocalPdfView::changed, this, [this, pdf] {
                    if (pdf->pages() > 0)
                        settle(false);
                });
                return pdf;
            },
            hub);
    case KFileKind::dxf:
        return withBytes(
            plan,
            [this, plan, message](QByteArray bytes) -> QWidget * {
                // Needed for hub previews: their loader is not cut at this limit, and `withBytes`
                // holds them only to the general one.
                if (bytes.size() > kMaxDxfBytes)
                    return message("too_big")();
                // Remembers the round that started the reading. The body can live on through a
                // retry while the worker still runs, so a guard on the body would not reveal an
                // outdated result.
                const int seq = m_cycle->seq();
                return new KDxfReading(std::move(bytes), [this, plan, message,
                                                          seq](KDxfLoaded loaded) {
                    // A retry started meanwhile: this reading is dropped.
                    if (seq != m_cycle->seq())
                        return static_cast<QWidget *>(nullptr);
                    const DxfDrawing &drawing = *loaded.drawing;
                    if (drawing.tooBig())
                        return message("too_big")();
                    if (drawing.isEmpty()) {
                        // The file was read but holds nothing to draw; the plan's picture, if
                        // there is one, is shown instead.
                        if (!plan.imageUrl.isEmpty())
                            return networkImage(plan, plan.imageUrl, message("unsupported"));
                        return message("unsupported")();
                    }
                    // The tools view has its own information panel and button.
                    settle(false);
                    return static_cast<QWidget *>(new DxfToolsView(std::move(loaded), m_item.name(),
                                                                   m_texts, m_item.attachmentId(),
                                                                   m_actions.toggleFull));
                });
            },
            hub, kMaxDxfBytes);
    case KFileKind::sheet:
        return withBytes(plan, [this, plan](QByteArray bytes) -> QWidget * {
            auto *sheet =
                new SheetView(m_item.name(), std::move(bytes), m_texts,
                              [this, plan](QString text) { return fallback(text, plan); });
            // A sheet that cannot be read builds its own pane through the callback above, which
            // marks the body failed; the helper takes care not to overwrite that.
            settleWhenShown(sheet, sheet->ready(), &SheetView::shown);
            return sheet;
        });
    case KFileKind::office:
        return withBytes(plan, [this, plan](QByteArray bytes) -> QWidget * {
            auto *office =
                new OfficeTextView(viewerExtOf(m_item.name()), std::move(bytes), m_texts,
                                   [this, plan](QString text) { return fallback(text, plan); });
            settleWhenShown(office, office->ready(), &OfficeTextView::shown);
            return office;
        });
    case KFileKind::text:
        return withBytes(plan, [this](QByteArray bytes) -> QWidget * {
            auto *view = new KTextFileView(std::move(bytes), m_texts);
            // This view takes no failure callback, so there is no failed state to preserve and it
            // settles directly. It may be ready as soon as it is constructed, in which case there
            // is no signal to wait for.
            if (view->ready())
                settle(false);
            else
                connect(view, &KTextFileView::shown, this, [this] { settle(false); });
            return view;
        });
    case KFileKind::video:
    case KFileKind::audio: {
        if (plan.size > kMaxBytes)
            return message("too_big")();
        const KViewerItem item = m_item;
        const auto copy = m_actions.localCopy;
        // The player works from a file path, so the bytes are not loaded into memory here. Item
        // and action are captured by value and do not depend on the body.
        auto *media = new KMediaView(
            [copy, item]() -> QCoro::Task<QString> {
                // Thrown inside the coroutine, so the error reaches whoever awaits the path and
                // not the code that builds the view.
                if (!copy)
                    throw KViewerError("No local copy");
                QString path = co_await copy(item);
                co_return path;
            },
            kind == KFileKind::audio, m_texts, message("unsupported"));
        connect(media, &KMediaView::changed, this, [this, media] {
            if (media->hasPlayer())
                settle(false);
        });
        return media;
    }
    case KFileKind::model3d: {
        // The 3D view has its own information layout, loading and error views; every new
        // item or retry builds a new one.
        Cad3dView::Inputs in;
        in.name = m_item.name();
        if (hub && hub->load) {
            in.load = hub->load;
            // The preview's bytes are GLB whatever the item is called, so the model gets a name
            // with the matching ending.
            in.modelName = QStringLiteral("preview.glb");
        } else {
            // A model known to be too large is never fetched, and none is fetched past it.
            if (knownSize(plan) > kMaxBytes)
                return message("too_big")();
            const KViewerItem item = m_item;
            const auto cut = std::make_shared<bool>(false);
            in.load = [item, cut]() -> QCoro::Task<QByteArray> {
                return cappedBytes(item, kMaxBytes, cut);
            };
        }
        in.strings = m_texts;
        in.attachmentId = m_item.attachmentId();
        in.onFullscreen = m_actions.toggleFull;
        in.onDownload = m_actions.download;
        auto *view = new Cad3dView(std::move(in));
        connect(view, &Cad3dView::loaded, this, [this] { settle(false); });
        return view;
    }
    case KFileKind::cad3d: {
        // A picture supplied by the plan is preferred to reading the file, and the hint above it
        // is also the message shown if the picture fails.
        if (!plan.imageUrl.isEmpty())
            return withInfo(withHint(m_texts.t(QStringLiteral("step_hint")),
                                     networkImage(plan, plan.imageUrl, message("step_hint"))));
        const QString ext = viewerExtOf(m_item.name());
        if (ext == u"sldprt" || ext == u"sldasm") {
            return withBytes(plan, [this, message](QByteArray bytes) -> QWidget * {
                // The result is a view into `bytes`, valid only while they are; `toByteArray`
                // below copies the picture out before this function ends.
                const std::optional<QByteArrayView> png = viewerEmbeddedPng(bytes);
                if (!png)
                    return message("step_hint")();
                return withHint(m_texts.t(QStringLiteral("sldprtPreview")),
                                new KDecodedPicture(
                                    png->toByteArray(),
                                    [this](QImage image) { return imageView(std::move(image)); },
                                    message("step_hint")));
            });
        }
        // Retry is offered only if the plan has a hub, since another poll may bring a preview;
        // without one the same plan would lead back here.
        return fallback(m_texts.t(QStringLiteral("step_hint")), plan, bool(plan.hub));
    }
    case KFileKind::zip:
        return withBytes(plan, [this, plan](QByteArray bytes) -> QWidget * {
            auto *zip =
                new KZipListView(m_item.name(), std::move(bytes), m_texts,
                                 [this, plan](QString text) { return fallback(text, plan); });
            settleWhenShown(zip, zip->ready(), &KZipListView::shown);
            return zip;
        });
    case KFileKind::other:
        if (plan.imageUrl.isEmpty())
            return fallback(m_texts.t(QStringLiteral("unsupported")), plan, bool(plan.hub));
        return networkImage(plan, plan.imageUrl, message("unsupported"));
    }
    // Reached only by a kind that no case above handles.
    return fallback(m_texts.t(QStringLiteral("unsupported")), plan);
}

// The plan's size wins when it is at least 1, otherwise the item's own counts, with negatives
// raised to 0. Plan 0 and item 5000 give 5000; plan 0 and item -1 give 0, which passes a positive
// limit, so a file of unknown size is fetched and cut if need be.
qint64 KViewerBody::knownSize(const KViewerPlan &plan) const
{
    return plan.size >= 1 ? plan.size : std::max<qint64>(m_item.size(), 0);
}

QWidget *KViewerBody::withBytes(const KViewerPlan &plan,
                                std::function<QWidget *(QByteArray)> builder,
                                const std::optional<KHubPreview> &hub, qint64 limit)
{
    // Shared by the loader, which sets it, and the builder, which reads it afterwards. A cut
    // answer arrives as empty bytes, and only this flag tells it from an empty file.
    const auto tooBig = std::make_shared<bool>(false);
    KBytesLoader::Loader loader;
    if (hub && hub->load) {
        loader = hub->load;
    } else {
        // What is known to be too large is never fetched; a server that says less than it
        // sends is cut at the limit.
        if (knownSize(plan) > limit)
            return fallback(m_texts.t(QStringLiteral("too_big")), plan);
        const KViewerItem item = m_item;
        loader = [item, limit, tooBig] { return cappedBytes(item, limit, tooBig); };
    }
    return new KBytesLoader(
        std::move(loader),
        [this, plan, builder, tooBig](QByteArray bytes) -> QWidget * {
            // The flag covers fetches cut at `limit`; the size check covers hub previews, whose
            // loader knows nothing of that limit.
            if (*tooBig || bytes.size() > kMaxBytes)
                return fallback(m_texts.t(QStringLiteral("too_big")), plan);
            return builder(std::move(bytes));
        },
        [this, plan] { return fallback(m_texts.t(QStringLiteral("load_failed")), plan, true); });
}

// Builds the failure pane and settles the body as failed in the same step, so call it only when
// the pane is going to be shown. The signal goes out before the caller has placed the pane.
QWidget *KViewerBody::fallback(const QString &message, const KViewerPlan &plan, bool retry)
{
    const QString name = m_item.name();
    KFallbackActions actions;
    actions.save = m_actions.download;
    actions.openOther = m_actions.openOther;
    if (!plan.webUrl.isEmpty()) {
        const QString web = plan.webUrl;
        actions.openWeb = [web] { kOpenWeb(web); };
    }
    if (retry) {
        // The pane's action holds a guarded pointer, so it does nothing once the body is gone.
        QPointer<KViewerBody> guard(this);
        actions.retry = [guard] {
            if (guard)
                guard->retry();
        };
    }
    auto *pane = new KViewerFallback(
        name, viewerKindOf(name), message, m_texts, plan.size >= 1 ? plan.size : m_item.size(),
        !plan.createdLabel.isEmpty() ? plan.createdLabel : m_item.createdLabel(), actions);
    settle(true);
    return pane;
}

// Settles a view that may finish either in its constructor or later. `ready` covers the first
// case, where the signal came before anyone could connect to it.
template <typename View>
void KViewerBody::settleWhenShown(View *view, bool ready, void (View::*shown)())
{
    // A view that failed shows the unsupported-file pane, which settles on its own.
    if (ready && !m_failed)
        settle(false);
    // Tested again when the signal comes, since the view may have failed after this connection was
    // made.
    connect(view, shown, this, [this] {
        if (!m_failed)
            settle(false);
    });
}

// `onFailure` is called only if no picture could be loaded; a loaded one goes through `imageView`,
// which settles the body.
QWidget *KViewerBody::networkImage(const KViewerPlan &plan, const QString &url,
                                   std::function<QWidget *()> onFailure, bool ring)
{
    return new KNetPicture(
        url, plan.headers, [this](QImage image) { return imageView(std::move(image)); },
        std::move(onFailure), ring);
}

QWidget *KViewerBody::imageView(QImage image)
{
    auto *box = new KZoomBox;
    // Without this the widget would not paint the window colour set below.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, KRole::kSurfaceMuted);
    box->setPalette(palette);
    box->setImage(std::move(image));
    // The first picture keeps the place. In a paged document every loaded page builds its own box,
    // and `picture` goes on answering with the one that arrived first.
    if (!m_zoom)
        m_zoom = box;
    settle(false);
    return box;
}

QWidget *KViewerBody::withHint(const QString &text, QWidget *view)
{
    auto *host = new QWidget;
    QVBoxLayout *column = kvw::bareColumn(host);
    column->addWidget(vwHintBar(text));
    // The stretch gives the view all the height that the hint bar leaves.
    column->addWidget(view, 1);
    return host;
}

QWidget *KViewerBody::withInfo(QWidget *view)
{
    // Drawings and models show the file's facts and linked materials beside them on wide
    // windows; narrower, an information button in the corner opens them in a bottom sheet.
    const QString name = m_item.name();
    const std::optional<qint64> attachment = m_item.attachmentId();
    const ViewerStrings texts = m_texts;
    auto *layout = new VwInfoLayout(view, new ViewerInfoPanel(name, attachment, texts, {}));
    // The button's action may run when the layout is already being torn down; the guarded pointer
    // then prevents a sheet over a dead widget.
    QPointer<QWidget> context(layout);
    auto *button = new VwToolButton(
        QStringLiteral("info"), texts.t(QStringLiteral("info")), false,
        [context, name, attachment, texts] {
            if (context)
                vwShowInfoSheet(context, new ViewerInfoPanel(name, attachment, texts, {}));
        },
        layout);
    button->setObjectName(QStringLiteral("vw-info-open"));
    layout->installEventFilter(new BodyInfoCorner(layout, button));
    return layout;
}

void KViewerBody::setView(QWidget *view)
{
    kvw::replaceContent(this, view);
    m_view = view;
}

// May run more than once in a round, and the last call counts: each page of a paged document
// settles again as it loads. Both fields are set before the signal, so listeners read the new
// state.
void KViewerBody::settle(bool failed)
{
    m_settled = true;
    m_failed = failed;
    emit settledChanged();
}
