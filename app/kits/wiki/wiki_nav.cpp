/*
 * Opens the wiki's pages and its zoom view, and gives pages their minimum button size. The two
 * `VelmarWikiNav` calls pack their parameters into an args struct and push the screen, while
 * `wikiZoom` lays a `ZoomPage` over the window through the overlay host and waits until it is
 * closed. `wikiThemed` attaches a `ButtonMinimum`, which watches the page's events and raises
 * buttons that are too small.
 */
#include "kits/wiki/wiki.h"

#include "core/error_hook.h"
#include "kits/wiki/wiki_style.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/image/zoom_image_view.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

namespace wiki_nav {

// Keeps every button of a page at the wiki's minimum size, those added later included.
class ButtonMinimum final : public QObject {
public:
    explicit ButtonMinimum(QWidget *page) : QObject(page), m_page(page)
    {
        page->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Adding a button to the page's layout brings a LayoutRequest, which is how later ones are
        // found. The event is only observed; returning false lets the page handle it as usual.
        if (watched == m_page &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            apply();
        return false;
    }

private:
    void apply()
    {
        for (QAbstractButton *button : m_page->findChildren<QAbstractButton *>()) {
            // A field's own icon buttons keep the field's height.
            if (button->property("wikiPainted").toBool() ||
                qobject_cast<QLineEdit *>(button->parentWidget()))
                continue;
            const QSize least = button->minimumSize();
            // Setting a minimum size asks for a new layout, which leads back here, so a button
            // that is already large enough must be left alone or the two would keep each other
            // going. Sides are raised separately: with a least size of 48 × 40, a minimum of 60 ×
            // 24 becomes 60 × 40.
            if (least.width() < wiki_style::kButtonMin.width() ||
                least.height() < wiki_style::kButtonMin.height())
                button->setMinimumSize(least.expandedTo(wiki_style::kButtonMin));
        }
    }

    QWidget *m_page;
};

// The zoom view: the picture in a pan-and-zoom viewer filling the window, with a close button.
class ZoomPage final : public QWidget {
public:
    ZoomPage(const QString &src, VelmarWiki *wiki, const WikiStrings &texts)
    {
        setObjectName(QStringLiteral("velmar_wiki_zoom"));
        auto *picture = new WikiImage(src, wiki, WikiImage::Fit::Contain, Qt::AlignCenter, nullptr);
        // Zoomed in, the picture may show larger than any page: as large as the cap allows.
        picture->setDecodeBox(QSize(WikiImage::kDecodeCap, WikiImage::kDecodeCap));
        m_zoom = new KZoomImageView(picture, KZoomImageView::kMinZoom, wiki_style::kZoomMax, this);
        m_zoom->setObjectName(QStringLiteral("velmar_wiki_zoom_view"));
        QObject::connect(m_zoom, &KZoomImageView::tapped, this,
                         [this] { KOverlayHost::close(this, std::nullopt); });
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("velmar_wiki_zoom_close"));
        m_close->setIcon(KIcons::named(QStringLiteral("close"), wiki_style::kVideo.fg));
        // A tooltip that looks like markup is shown as rich text, so the text is escaped here; the
        // accessible name is plain text and is not.
        m_close->setToolTip(texts.t(QStringLiteral("close")).toHtmlEscaped());
        m_close->setAccessibleName(texts.t(QStringLiteral("close")));
        m_close->setAutoRaise(true);
        m_close->setFixedSize(44, 44);
        QObject::connect(m_close, &QToolButton::clicked, this,
                         [this] { KOverlayHost::close(this, std::nullopt); });
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // No layout manages the two children. The viewer covers the whole page, so the button has
        // to be raised above it to stay visible and clickable.
        m_zoom->setGeometry(rect());
        m_close->move(width() - 8 - m_close->width(), 8);
        m_close->raise();
    }

private:
    KZoomImageView *m_zoom;
    QToolButton *m_close;
};

} // namespace wiki_nav

KErrorPane::Options wikiFailurePane(const WikiStrings &texts)
{
    KErrorPane::Options options;
    options.message = texts.t(QStringLiteral("error"));
    options.retryText = texts.t(QStringLiteral("retry"));
    return options;
}

QWidget *wikiThemed(QWidget *page)
{
    // The property marks a page that already has its filter, so calling this twice adds no second
    // one. The filter is the page's child and goes with it.
    if (page && !page->property("wikiThemed").toBool()) {
        page->setProperty("wikiThemed", true);
        new wiki_nav::ButtonMinimum(page);
    }
    return page;
}

QCoro::Task<QVariant> VelmarWikiNav::open(std::optional<QString> tab)
{
    return kPushScreen(VelmarWikiArgs{std::move(tab)});
}

QCoro::Task<QVariant> VelmarWikiNav::openTopic(QString ref, QString title)
{
    return kPushScreen(VelmarWikiTopicArgs{std::move(ref), std::move(title)});
}

QCoro::Task<void> wikiZoom(QWidget *context, QString src, VelmarWiki *wiki)
{
    // Callers detach this task, so failures are reported here instead of leaving it. `context` and
    // `wiki` are used only before the wait, while `src` is the coroutine's own copy.
    try {
        if (!context || !wiki)
            co_return;
        QWidget *window = context->window();
        auto *page = new wiki_nav::ZoomPage(src, wiki, WikiStrings(wiki->resolveLanguage()));
        page->setFixedSize(window->size());
        wikiThemed(page);
        KOverlayOptions options;
        options.barrierDismissible = true;
        options.scrimOpacity = wiki_style::kZoomScrim;
        options.surface = QColor(Qt::transparent);
        options.radius = 0;
        options.objectName = QStringLiteral("velmar_wiki_zoom_overlay");
        QCoro::Task<std::optional<QVariant>> shown =
            KOverlayHost::of(window)->showFullWindow(page, options);
        co_await std::move(shown);
    } catch (...) {
        KErrorHook::report(QStringLiteral("showing a wiki picture"), std::current_exception());
    }
}
