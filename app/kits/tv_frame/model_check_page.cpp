/*
 * Shows one uploaded model in a television frame below an app bar. The frame calls `build` with
 * its root; the first call creates the view with its loader, and later calls only resize it. The
 * view's `settled` signal is passed on as the page's own.
 */
#include "kits/tv_frame/model_check_page.h"

#include "core/api.h"
#include "core/config.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "ui/kit/panes.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QVBoxLayout>

VaduModelCheckPage::VaduModelCheckPage(QString upload, QWidget *parent)
    : QWidget(parent), m_frame(new VaduFrame(this)), m_upload(std::move(upload))
{
    setObjectName(QStringLiteral("tv-model-check"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new KAppBar(QStringLiteral("TV kit · ") + QFileInfo(m_upload).fileName(), this));
    layout->addWidget(m_frame, 1);
    m_frame->setBackground(QColor(tv_frame_style::kVaduModelCheckPageBlack));
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
}

void VaduModelCheckPage::build(QGraphicsWidget *root, const VaduMetrics &m)
{
    const QSizeF size(m.w, m.h);
    if (m_view) {
        // The view lies beside the root, so a rebuild (a resize) keeps its model and camera.
        m_view->setSize(size);
        return;
    }
    Vadu3dViewConfig config;
    config.key = QStringLiteral("3d:check:") + m_upload;
    config.lang = QStringLiteral("en");
    // The captured `upload` lives in the closure, not in the coroutine frame, so it is read before
    // the first `co_await` and not after it.
    config.loader = [upload = m_upload]() -> QCoro::Task<QByteArray> {
        QCoro::Task<QByteArray> fetch = KApi::instance().getAttachmentBytes(
            KConfig::media(), kjson::Object{{"u", upload.toStdString()}});
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    };
    config.onInteract = [this] { ++m_interactions; };
    m_view = new Vadu3dView(std::move(config), size);
    // The scene takes ownership. `m_view` is a QPointer, so it turns null if the view is deleted,
    // and the next `build` creates a new one.
    root->scene()->addItem(m_view);
    connect(m_view, &Vadu3dView::settled, this, &VaduModelCheckPage::settled);
}
