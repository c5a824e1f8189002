#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

/// What the store-update controller is given: the store's application key, the bundle id, the
/// App Store id, the host asked for releases, how often to ask and how long a dismissal lasts.
struct VelmarStoreUpdateConfig {
    QString storeAppKey;
    QString bundleId;
    QString appStoreId;
    QString host;
    int checkIntervalSeconds = 21'600;
    int dismissSeconds = 86'400;
};

/// Offers a newer store release in a banner. Store releases do not reach this platform, so it
/// never has an offer. Owned by whoever creates it; UI thread.
class VelmarStoreUpdate final : public QObject {
    Q_OBJECT
public:
    explicit VelmarStoreUpdate(VelmarStoreUpdateConfig config, QObject *parent = nullptr);
    [[nodiscard]] const VelmarStoreUpdateConfig &config() const { return m_config; }
    [[nodiscard]] bool hasOffer() const { return false; }

Q_SIGNALS:
    void changed();

private:
    VelmarStoreUpdateConfig m_config;
};

/// The store-update banner: empty (hidden) while its controller has no offer. UI thread.
class VelmarStoreUpdateBar final : public QWidget {
    Q_OBJECT
public:
    VelmarStoreUpdateBar(VelmarStoreUpdate *controller, QString lang, QColor background,
                         QColor accent, bool compact, QWidget *parent = nullptr);

private:
    void refresh();
    QPointer<VelmarStoreUpdate> m_controller;
};
