#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class KLoading;
class KScreen;
class QAbstractScrollArea;
class QWidget;

/// The refresh gesture of list screens: the wheel turned on past the top of the list (three
/// notches), a drag down past its top, F5 or Ctrl+R on the host call the refresh and show the
/// busy bar (`KLoading::bar`) along the list's top edge until the load it started ends.
/// A host whose list is rebuilt calls `watch` with the new scroll area. Owned by its host (a
/// child object); UI thread.
class KPullRefresh final : public QObject {
    Q_OBJECT
public:
    /// Wheel distance past the top that refreshes (three notches of a mouse wheel).
    static constexpr int kWheelPull = 360;
    /// Drag distance past the top that refreshes, in pixels.
    static constexpr int kDragPull = 72;

    /// `refresh` runs the host's reload; the bar then follows `setLoading`.
    KPullRefresh(QWidget *host, std::function<void()> refresh);
    /// The gesture of a screen: `refresh` (the screen's `reload()` when empty) and the bar
    /// following the screen's loading state.
    static KPullRefresh *onScreen(KScreen *screen, QAbstractScrollArea *area = nullptr,
                                  std::function<void()> refresh = {});

    /// The scroll area whose top the gesture watches (the newest one given).
    void watch(QAbstractScrollArea *area);
    [[nodiscard]] QAbstractScrollArea *area() const { return m_area; }
    /// Runs the refresh as a pull would.
    void trigger();
    /// The loading state of what the refresh started: the bar hides when it ends.
    void setLoading(bool loading);
    /// True while the bar is shown.
    [[nodiscard]] bool showsBusy() const;

Q_SIGNALS:
    void pulled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool atTop() const;
    void placeBar();
    void endBusy();

    QWidget *m_host;
    std::function<void()> m_refresh;
    QPointer<QAbstractScrollArea> m_area;
    // The watched area and its viewport as plain objects: events still reach the filter while
    // the area is being destroyed, when it may no longer be read as a scroll area.
    QPointer<QObject> m_areaObject;
    QPointer<QWidget> m_viewport;
    QPointer<KLoading> m_bar;
    bool m_active = false;
    bool m_loading = false;
    int m_wheel = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
};
