#pragma once

#include <QWidget>

class VelmarStoreUpdate;
class VelmarStoreUpdateBar;

/// The program's store-update controller (store key "brisel-android", bundle
/// "com.velmar.brisel", the core host, checks every 6 hours, dismissals for 24 hours).
/// Created on first use, never released; UI thread.
[[nodiscard]] VelmarStoreUpdate &briselStoreUpdate();

/// The store-update banner at the top of the mobile shell, in the session language; rebuilt on
/// every session change. Shows nothing while there is no offer. UI thread.
class KStoreUpdateBanner final : public QWidget {
    Q_OBJECT
public:
    explicit KStoreUpdateBanner(QWidget *parent = nullptr);

private:
    void rebuild();
    VelmarStoreUpdateBar *m_bar = nullptr;
};
