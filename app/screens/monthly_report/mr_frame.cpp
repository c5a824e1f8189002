#include "screens/monthly_report/mr_frame.h"

#include "l10n/s.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/panes.h"
#include "ui/kit/refresh_action.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

KMrFrameScreen::KMrFrameScreen(const QString &key, QWidget *parent, const QString &scrollName)
    : KScreen(parent), m_key(key)
{
    // A failed reload keeps the page under a banner whose retry loads again.
    loadCycle().setReloadFailure(KReloadFailure::Banner);
    setReloadBannerRetry(true);

    // The header holds the banner of a failed reload and the busy bar.
    KScreenFrameOptions frameOptions;
    frameOptions.header = true;
    m_frame = kScreenFrame(this, key, frameOptions);
    if (!scrollName.isEmpty())
        m_frame.scroll->setObjectName(scrollName);
    m_bar = m_frame.bar;
    setTitle({});
    m_refresh = kRefreshBarAction(m_bar, key, [this] { reload(); });

    QWidget *banner = reloadBanner();
    m_banner = banner;
    m_bannerHost = new QWidget(this);
    auto *bannerBox = new QVBoxLayout(m_bannerHost);
    bannerBox->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, 0);
    bannerBox->addWidget(banner);
    m_frame.headerLayout->addWidget(m_bannerHost);
    // The banner's margin shows only with the banner.
    m_bannerHost->setVisible(!banner->isHidden());
    banner->installEventFilter(this);

    m_busyBar = KLoading::bar(this, 2);
    m_busyBar->setObjectName(key + QStringLiteral("-busy"));
    m_busyBar->hide();
    m_frame.headerLayout->addWidget(m_busyBar);
}

bool KMrFrameScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_banner) {
        if (event->type() == QEvent::ShowToParent)
            m_bannerHost->show();
        else if (event->type() == QEvent::HideToParent)
            m_bannerHost->hide();
    }
    return KScreen::eventFilter(watched, event);
}

int KMrFrameScreen::windowWidth() const
{
    // Beside the desktop's sidebar the page has less room than the window: once shown, the
    // layouts follow the screen's own width.
    if (isVisible() && width() > 0)
        return width();
    return window() ? window()->width() : width();
}

QString KMrFrameScreen::title() const
{
    return m_title;
}

void KMrFrameScreen::setTitle(const QString &title)
{
    m_title = title.isEmpty() ? S::t(QStringLiteral("common_loading")) : title;
    m_bar->setTitle(m_title);
}

void KMrFrameScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_refresh->setEnabled(!busy);
    m_busyBar->setVisible(busy && m_page);
}

void KMrFrameScreen::showPage(QWidget *page)
{
    if (!page) {
        m_frame.showLoading();
        return;
    }
    // The old page and its fields go once the new one shows.
    QPointer<QWidget> old = m_frame.scroll->takeWidget();
    m_frame.scroll->setWidget(page);
    m_page = page;
    m_frame.body->setCurrentWidget(m_frame.scroll);
    m_busyBar->setVisible(m_busy);
    if (old) {
        old->hide();
        old->deleteLater();
    }
}
