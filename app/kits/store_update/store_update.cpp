#include "kits/store_update/store_update.h"

VelmarStoreUpdate::VelmarStoreUpdate(VelmarStoreUpdateConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config))
{
}

VelmarStoreUpdateBar::VelmarStoreUpdateBar(VelmarStoreUpdate *controller, QString lang,
                                           QColor background, QColor accent, bool compact,
                                           QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    Q_UNUSED(lang);
    Q_UNUSED(background);
    Q_UNUSED(accent);
    Q_UNUSED(compact);
    setObjectName(QStringLiteral("store-update-bar"));
    if (controller)
        connect(controller, &VelmarStoreUpdate::changed, this, &VelmarStoreUpdateBar::refresh);
    refresh();
}

void VelmarStoreUpdateBar::refresh()
{
    setVisible(m_controller && m_controller->hasOffer());
}
