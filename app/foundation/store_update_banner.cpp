/*
 * Hosts the store-update bar in a plain widget that replaces it on every rebuild, while one
 * controller is shared by all the bars.
 */
#include "foundation/store_update_banner.h"

#include "brisel_build_config.h"
#include "core/session.h"
#include "kits/store_update/store_update.h"
#include "ui/theme/roles.h"

#include <QVBoxLayout>

namespace {

constexpr QColor kBannerBackground = KTone::kPaleBrand;
constexpr QColor kBannerAccent = KTone::kBrand;

} // namespace

VelmarStoreUpdate &briselStoreUpdate()
{
    // The last two numbers are seconds: 21,600 / 3,600 = 6 hours and 86,400 / 3,600 = 24 hours.
    static auto *controller = new VelmarStoreUpdate(VelmarStoreUpdateConfig{
        QStringLiteral("brisel-android"), QStringLiteral("com.velmar.brisel"),
        QString::fromUtf8(brisel::build::kAppStoreId), QString::fromUtf8(brisel::build::kCoreHost),
        21'600, 86'400});
    return *controller;
}

KStoreUpdateBanner::KStoreUpdateBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("store-update-banner"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&KSession::instance(), &KSession::langChanged, this, &KStoreUpdateBanner::rebuild);
    rebuild();
}

void KStoreUpdateBanner::rebuild()
{
    // Null on the first call, which delete accepts; later it also takes the old bar out of the
    // layout.
    delete m_bar;
    m_bar = new VelmarStoreUpdateBar(&briselStoreUpdate(), KSession::instance().lang(),
                                     kBannerBackground, kBannerAccent);
    layout()->addWidget(m_bar);
    // isHidden reports the bar's own state, even while this widget is not yet on screen.
    setVisible(!m_bar->isHidden());
}
