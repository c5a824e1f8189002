#pragma once

#include "screens/home/model/desk_home_page.h"
#include "ui/kit/painted_layout.h"
#include "ui/kit/placing_layout.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <QCoro/QCoroTask>

#include <functional>

class QVBoxLayout;

/// The wide-window layout of the home dashboard: one scrolling column of panels built from
/// the dashboard page that the home screen hands over, read into a `DeskHomePage` — the leading
/// views (clock banner, approvals), the hero, the needs panel (key figures, urgent and normal
/// work, today), the department panel, the company panel or the notices panel, and the
/// collapsible floor-module shortcuts while the hub offers that module. It holds no state of its
/// own: the home screen builds it anew after every load that changes more than the clock banner
/// (which the home screen swaps in the column itself). Every tap goes through `onOpen`, except the
/// my-reports link, which opens the report panel on its list. View key: "desk_home".
///
/// Owned by the home screen; UI thread.
class KDeskHome final : public QScrollArea {
    Q_OBJECT
public:
    using Open = std::function<void(const QString &route, qint64 id, const QString &webUrl)>;
    using Refresh = std::function<QCoro::Task<void>()>;

    /// The gap after each leading view (they sit closer than the panels).
    static constexpr int kLeadingGap = 12 - 16;

    /// `leading` views are taken over.
    KDeskHome(area::home::DeskHomePage page, Open onOpen, QList<QWidget *> leading,
              Refresh onRefresh, QWidget *parent = nullptr);

    [[nodiscard]] const area::home::DeskHomePage &page() const { return m_page; }
    /// Runs the refresh the home screen handed over (F5 and Ctrl+R reach it too).
    QCoro::Task<void> refresh();

private:
    void hero();
    void needs();
    QWidget *box(const QString &name, const QList<area::home::DeskWorkRow> &rows, bool urgent,
                 QWidget *parent);
    QWidget *workRow(const area::home::DeskWorkRow &row, QWidget *parent);
    QWidget *kpi(const area::home::DeskKpi &tile);
    /// Places the department panel at the end of the page and fills it in place.
    void dept();
    QWidget *deptCard(const area::home::DeskDeptCard &card, const QString &allClear,
                      QWidget *parent);
    void company();
    void notices();
    QWidget *myReportsLink();
    void placeShortcuts();

    area::home::DeskHomePage m_page;
    Open m_open;
    Refresh m_refresh;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_shortcuts;
};

/// The department cards laid out by the width the grid is given: two columns from 900
/// pixels, else one; 10-pixel gaps both ways, filled row by row. UI thread.
class KDeskDeptGrid final : public KPlacingWidget {
    Q_OBJECT
public:
    explicit KDeskDeptGrid(QList<QWidget *> cards, QWidget *parent = nullptr);
    /// Adds a card after the others (made with the grid as its parent or moved into it).
    void addCard(QWidget *card);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    int place(int width, bool apply) const override;
    QList<QWidget *> m_cards;
};

/// A department card of the desktop home: one widget drawing the box look and its texts,
/// figures, trend and lines (`KPaintedParts`), with only its taps as widgets of their own (the
/// arrow, the headline figure, each small figure with an address, each line; each named by
/// the texts it draws). A screen reader reads the card's title as its name and its other
/// texts as its description. Owned by its grid; UI thread.
class KDeskDeptCard final : public QWidget {
    Q_OBJECT
public:
    KDeskDeptCard(QColor accent, QWidget *parent);
    [[nodiscard]] KPaintedParts &parts() { return m_parts; }
    [[nodiscard]] const KPaintedParts &parts() const { return m_parts; }
    /// Places `content` (an item of `parts()`) inside the card's padding.
    void setContent(QLayoutItem *content);
    /// Sets what a screen reader reads, once the card is filled.
    void announce(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    KPaintedParts m_parts;
};

/// The trend bars of a department card, drawn by the card: heights as fractions of the box,
/// the last bar in the full colour, the others at 45 %.
class KDeskTrendBars final : public KPaintedItem {
public:
    KDeskTrendBars(QList<double> heights, QColor color);
    [[nodiscard]] const QList<double> &heights() const { return m_heights; }
    void paint(QPainter &p) const override;

private:
    QList<double> m_heights;
    QColor m_color;
};
