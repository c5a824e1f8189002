/*
 * Shows one note picture over the whole window and waits until its overlay closes. The coroutine
 * builds the viewer, sizes it to the window and hands it to the overlay host. Inside the viewer, a
 * tap on the picture and the close button both raise `closeRequested`, whose one handler closes
 * the overlay without a result.
 */
#include "kits/whats_new/picture_viewer.h"

#include "core/error_hook.h"
#include "kits/whats_new/note_image.h"
#include "kits/whats_new/whats_new_ui.h"
#include "ui/image/zoom_image_view.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QToolButton>

namespace {
constexpr int kCloseInset = 8;
constexpr int kCloseSize = 44;
constexpr double kScrim = 0.87;
} // namespace

WhatsNewPictureViewer::WhatsNewPictureViewer(const QString &url, WhatsNewType type,
                                             const QString &closeLabel, const QString &offlineLabel,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("velmar_whats_new_viewer"));
    auto *picture = new WhatsNewImage(url, type, WhatsNewImage::Fit::Contain, offlineLabel);
    auto *zoom = new KZoomImageView(picture, this);
    zoom->setObjectName(QStringLiteral("velmar_whats_new_viewer_zoom"));
    connect(zoom, &KZoomImageView::tapped, this, &WhatsNewPictureViewer::closeRequested);
    m_zoom = zoom;

    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("velmar_whats_new_viewer_close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kOnPrimary));
    close->setToolTip(closeLabel.toHtmlEscaped());
    close->setAccessibleName(closeLabel);
    close->setFixedSize(kCloseSize, kCloseSize);
    // A radius of half the button's side, 22 of 44, makes it a circle.
    close->setStyleSheet(QStringLiteral("QToolButton { background: " KCSS_WHITE_RGBA_40 ";"
                                        " border: none; border-radius: %1px; }")
                             .arg(kCloseSize / 2));
    connect(close, &QToolButton::clicked, this, &WhatsNewPictureViewer::closeRequested);
    m_close = close;
    connect(this, &WhatsNewPictureViewer::closeRequested, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
}

// There is no layout: the picture fills the viewer and the button is pinned to the top right
// corner. Raising it keeps it above the zoom view, which covers the same area and would otherwise
// take its clicks.
void WhatsNewPictureViewer::resizeEvent(QResizeEvent *)
{
    m_zoom->setGeometry(rect());
    m_close->move(width() - kCloseInset - m_close->width(), kCloseInset);
    m_close->raise();
}

// The strings are taken by value so that they live in the coroutine's frame across the wait.
// `context` is used only before the wait, so it may be destroyed while the viewer is open; a null
// one ends the call at once.
QCoro::Task<void> whatsNewOpenImage(QWidget *context, QString url, WhatsNewType type,
                                    QString closeLabel, QString offlineLabel)
{
    try {
        if (!context)
            co_return;
        QWidget *window = context->window();
        auto *viewer = new WhatsNewPictureViewer(url, type, closeLabel, offlineLabel);
        viewer->setFixedSize(window->size());
        whatsNewThemed(viewer);
        KOverlayOptions options;
        options.barrierDismissible = true;
        options.scrimOpacity = kScrim;
        // A transparent surface without rounding leaves only the scrim behind the picture.
        options.surface = QColor(Qt::transparent);
        options.radius = 0;
        options.maxWidth = window->width();
        options.objectName = QStringLiteral("velmar_whats_new_viewer_overlay");
        co_await KOverlayHost::of(window)->showDialog(viewer, options);
    } catch (...) {
        KErrorHook::report(QStringLiteral("showing a release-note picture"),
                           std::current_exception());
    }
}
