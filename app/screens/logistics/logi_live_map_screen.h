#pragma once

#include "core/json.h"
#include "screens/logistics/model/logi_live_map_page.h"
#include "ui/map/map_view.h"
#include "ui/runtime/screen.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class KAppBar;
class KLoading;
class KPageHero;
class KScreenTimer;
class QCheckBox;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// The drivers' live map: where each driver was last seen on a chosen day, as pins on a tile
/// map beside (from 900 px) or under a panel of driver cards, with a driver's route of the day
/// on request. It polls the positions every `poll_seconds` while shown; every word but the
/// title before the page arrives is the page's `t`. Owned by its navigator page; UI thread.
class LogiLiveMapScreen final : public KScreen {
    Q_OBJECT
public:
    explicit LogiLiveMapScreen(QWidget *parent = nullptr);
    ~LogiLiveMapScreen() override;

    /// `recorded_at` as its age at `server` (now when that does not read), in the page's words;
    /// the text itself when it does not read as a date and time.
    [[nodiscard]] static QString ago(const QString &recordedAt, const QString &server,
                                     const kjson::Labels &texts, const QDateTime &now);

    [[nodiscard]] KMapView *map() const { return m_map; }
    [[nodiscard]] QString date() const { return m_date; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Route {
        qint64 uid = 0;
        QList<KLatLng> points;
    };
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] QColor routeColour(qint64 uid) const;
    [[nodiscard]] const Route *routeOf(qint64 uid) const;
    void buildLayout();
    void ensureMap();
    void applyMode();
    void render();
    void renderToolbar();
    void renderPanel();
    void renderMap();
    void schedulePolling();
    void fitAll();
    void focusDriver(const area::logistics::LogiLiveMapDriver &driver);
    void showInfo(const area::logistics::LogiLiveMapDriver &driver);
    void pickDate();
    void clearRoutes();
    QCoro::Task<void> refreshPositions(bool supersede);
    QCoro::Task<void> toggleRoute(qint64 uid);
    QCoro::Task<void> pickDateTask();

    std::optional<area::logistics::LogiLiveMapPage> m_page;
    QString m_date;
    bool m_auto = true;
    bool m_busy = false;
    QList<area::logistics::LogiLiveMapDriver> m_drivers;
    QString m_server;
    std::optional<qint64> m_selected;
    QList<Route> m_routes;
    QSet<qint64> m_routeLoading;
    bool m_firstFit = false;
    bool m_userMoved = false;
    bool m_wide = false;
    bool m_modeSet = false;

    KAppBar *m_bar = nullptr;
    QStackedLayout *m_stack = nullptr;
    KLoading *m_loading = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_header = nullptr;
    KPageHero *m_hero = nullptr;
    QToolButton *m_dateButton = nullptr;
    QCheckBox *m_autoBox = nullptr;
    QToolButton *m_refresh = nullptr;
    KLoading *m_ring = nullptr;
    QToolButton *m_centre = nullptr;
    QToolButton *m_clearRoutes = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelColumn = nullptr;
    QWidget *m_mapCard = nullptr;
    KMapView *m_map = nullptr;
    QPointer<QWidget> m_modeHost;
    QPointer<KScreenTimer> m_poll;
};
