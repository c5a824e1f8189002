#pragma once

#include "dadi/dadi_look.h"
#include "dadi/model/dadi_hub_page.h"
#include "ui/kit/tappable.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QGridLayout;
class QLabel;

/// The views the floor hub is built from. They take the records of the floor page (area,
/// section, shelf, action item, personal tile), a "wide" flag and callbacks, and draw; only
/// the home block (dadi_home_block.h) keeps state. Owned by their parents; UI thread.
namespace dadi_blocks {

class HeroCard;

/// A plain-text label in one colour, pixel size and weight (word-wrapped when `wrap`).
[[nodiscard]] QLabel *blockLabel(const QString &text, const QColor &color, int pixelSize,
                                 int weight, bool wrap = true);

/// The frame of every hub card: a rounded rectangle with fill, border, optional stripes along
/// the bottom, top and left edges (the content inset so none covers it) and an optional soft
/// shadow. With a tap action the whole card reacts to taps and keys.
class Box final : public KTappable {
    Q_OBJECT
public:
    struct Style {
        QColor fill = Qt::white;
        QColor border = KRole::kBorder;
        qreal borderWidth = 1;
        qreal radius = 14;
        QColor bottom;
        int bottomWidth = 0;
        QColor top;
        int topWidth = 0;
        QColor left;
        int leftWidth = 0;
        bool shadow = false;
    };

    Box(QWidget *content, Style style, std::function<void()> tap, QMargins inner,
        QWidget *parent = nullptr);

    [[nodiscard]] const Style &style() const { return m_style; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QRectF frameRect() const;

    Style m_style;
    QWidget *m_content;
};

/// Cells row by row, `columns(grid)` per row, equal widths, each row as high as its tallest
/// cell, the last row filled up with empty cells. The column count is asked again whenever
/// the grid is resized; `relaid` (optional) hears each new count.
class Grid final : public QWidget {
    Q_OBJECT
public:
    using Columns = std::function<int(const Grid *grid)>;

    Grid(QList<QWidget *> cells, int spacing, Columns columns, QWidget *parent = nullptr);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] const QList<QWidget *> &cells() const { return m_cells; }
    void setRelaid(std::function<void(int columns)> relaid) { m_relaid = std::move(relaid); }
    /// Lays the cells out again when the column count changed.
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QWidget *> m_cells;
    Columns m_columnsFor;
    std::function<void(int)> m_relaid;
    QGridLayout *m_grid;
    int m_columns = 0;
};

/// The white bar over a hub page: the "DADI" chip, the crumbs chip in the area's colour (when
/// there is a title) and the back button (when there is a back action).
class Toolbar final : public QWidget {
    Q_OBJECT
public:
    Toolbar(const QString &title, const QColor &color, const QString &backLabel,
            std::function<void()> back, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// One chip of the toolbar: `text` on `fill`, a bar in `bar` on its left.
QLabel *toolbarChip(const QString &text, const QColor &fill, const QColor &bar, const QColor &ink,
                    int pixelSize);

/// A work area as a card: icon box tinted by the area's id, label, shortcut count (or the
/// description when `mode` is true) and an arrow in the accent colour.
class AreaCard final : public QWidget {
    Q_OBJECT
public:
    AreaCard(const area::dadi::DadiArea &area, bool wide, std::function<void()> tap,
             QWidget *parent = nullptr);

    /// The second line: the description or "{n} shortcuts".
    [[nodiscard]] static QString secondLine(const area::dadi::DadiArea &area);
    /// The icon box's tint for an area id.
    [[nodiscard]] static QColor tintOf(const QString &id);
};

/// A light panel with a 4-pixel top stripe in `stripe`, holding `content`.
[[nodiscard]] QWidget *stripedPanel(const QColor &stripe, QWidget *content);

/// The shelf tabs: one tab per shelf with icon, label and item count; `selected` is marked.
class SubTabs final : public QWidget {
    Q_OBJECT
public:
    SubTabs(const QList<area::dadi::DadiShelf> &shelves, int selected, bool wide,
            std::function<void(int)> select, QWidget *parent = nullptr);

    [[nodiscard]] const QList<QWidget *> &tabs() const { return m_tabs; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_tabs;
    QWidget *m_flow;
    bool m_wide;
};

/// The section jump cards of an area in sections mode.
class AdminSections final : public QWidget {
    Q_OBJECT
public:
    AdminSections(const QList<area::dadi::DadiSection> &sections, bool wide,
                  std::function<void(int)> jump, QWidget *parent = nullptr);

    /// "dadi_shortcuts_n" without its placeholder and digits, trimmed ("shortcuts").
    [[nodiscard]] static QString unitText();
};

/// A whole section: header band with label and count, then each shelf's label row and grid.
[[nodiscard]] QWidget *adminSection(const area::dadi::DadiSection &section, bool wide);

/// The action cards of a shelf: 4 columns on a desktop window, else 2 when wide, else 1;
/// the empty state without items.
[[nodiscard]] QWidget *actionGrid(const QList<area::dadi::DadiShortcut> &items, qint64 tone,
                                  bool wide);

/// One shortcut: role colours, icon box or framed image, texts, metric box or arrow; tapping
/// opens the item.
class ActionCard final : public QWidget {
    Q_OBJECT
public:
    ActionCard(const area::dadi::DadiShortcut &item, qint64 tone, bool wide,
               QWidget *parent = nullptr);

    [[nodiscard]] const DadiRoleColors &colors() const { return m_role; }
    [[nodiscard]] bool hot() const { return m_hot; }
    [[nodiscard]] Box *box() const { return m_box; }

private:
    QWidget *icon(const area::dadi::DadiShortcut &item, bool wide);

    DadiRoleColors m_role;
    bool m_hot = false;
    Box *m_box = nullptr;
};

/// A personal tile: the accent's pale card with the icon on an accent square and the label.
class HeroCard final : public QWidget {
    Q_OBJECT
public:
    HeroCard(const area::dadi::DadiShortcut &tile, bool compact, QWidget *parent = nullptr);

    [[nodiscard]] bool compact() const { return m_compact; }
    void setCompact(bool compact);

private:
    bool m_compact = false;
    QWidget *m_square;
    KFaIcon *m_icon;
    QLabel *m_label;
};

} // namespace dadi_blocks

/// The personal tiles: nothing without tiles; 5 columns from 520 pixels, else 3 when compact
/// and 2 when not.
class DadiMeGrid final : public QWidget {
    Q_OBJECT
public:
    DadiMeGrid(const QList<area::dadi::DadiShortcut> &tiles, bool compact,
               QWidget *parent = nullptr);

    [[nodiscard]] dadi_blocks::Grid *grid() const { return m_grid; }

private:
    dadi_blocks::Grid *m_grid = nullptr;
};

namespace dadi_blocks {

/// The dock at the lower right: report, help and (inside an area) the area switcher.
class Dock final : public QWidget {
    Q_OBJECT
public:
    Dock(bool switcher, const QString &switcherLabel, QList<area::dadi::DadiArea> areas,
         std::function<void(area::dadi::DadiArea)> pick, QWidget *parent = nullptr);

    [[nodiscard]] int buttonCount() const { return m_buttons; }
    /// Opens the area switcher sheet; the picked area goes to the pick action after it closes.
    QCoro::Task<void> switcher();

private:
    QString m_label;
    QList<area::dadi::DadiArea> m_areas;
    std::function<void(area::dadi::DadiArea)> m_pick;
    int m_buttons = 0;
};

} // namespace dadi_blocks

/// Opens a hub card's target: a route through `KNav::open` (with the item's label, url and
/// args), an empty route or "web" through the link opener.
QCoro::Task<void> openDadiItem(area::dadi::DadiShortcut item);
/// `openDadiItem` for a tap: nobody awaits it.
void openDadiItemDetached(const area::dadi::DadiShortcut &item);
