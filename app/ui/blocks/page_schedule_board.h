#pragma once

#include "core/json.h"
#include "ui/blocks/page_calendar_grid.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class KChipButton;
class QLabel;
class QScrollArea;
class QScrollBar;

/// The reading and measuring rules of a schedule board block. Pure; the measures use the
/// application's fonts (and so its text scale) and run on the UI thread.
namespace KScheduleBlock {
/// The colour of a tone word (case-sensitive): red, amber, green, purple, slate, else blue.
[[nodiscard]] QColor tone(const QString &word);
/// The events of `location` on the day keyed `dayKey` (compared as text); `cells` that is not
/// an object, a missing key or a value that is not a list: none.
[[nodiscard]] QList<kjson::Object> events(const kjson::Object &location, const QString &dayKey);
/// The card colour: `color` when it is "#" and six hex digits, else the `tone` word's.
[[nodiscard]] QColor cardColor(const kjson::Object &event);
/// Title, subtitle and tag labels that are not empty, joined with " · ".
[[nodiscard]] QString tooltip(const kjson::Object &event);
/// The height of `text` laid out in `font` with at most `maxLines` lines of `maxWidth`.
[[nodiscard]] double measure(const QString &text, const QFont &font, int maxLines, double maxWidth);
/// The estimated height of an event's card whose texts are `textWidth` wide (tags get
/// `textWidth` − 20): 24 + title (2 lines) + subtitle (2 lines) + per tag max(16, its line).
[[nodiscard]] double eventHeight(const kjson::Object &event, double textWidth = 144);
/// The height of a location's row from its cards' heights per day: the busiest day's sum, at
/// least 72.
[[nodiscard]] double rowHeight(const QList<QList<double>> &cardHeightsPerDay);
/// The GPS mark of a tag's `icon` word (an outlined Material name), or "" for any other word.
[[nodiscard]] QString gpsIcon(const QString &word);
} // namespace KScheduleBlock

/// One event card as the board paints it.
struct KBoardCard {
    kjson::Object event;
    QString title;
    QString subtitle;
    QString tooltip;
    QColor color;
    struct Mark {
        QString label;
        QColor color;
        QString icon; ///< Material name of its GPS mark, or ""
    };
    QList<Mark> tags;
    double height = 0; ///< estimated, margins included
    bool link = false;

    [[nodiscard]] static KBoardCard of(kjson::Object event, double textWidth);
};

/// The wide layout of a schedule board: a fixed header (the locations' heading, then one
/// 164-px column per day, with a sideways scroll bar that is always shown) over a 520-px list
/// of location rows (a 144-px name column and the day cells). Everything is painted from a
/// rows model: only the rows in view are painted, and cards are found by position for taps
/// and tool tips. Dragging the cells or a horizontal wheel moves the days sideways (the wheel
/// event is accepted, so no enclosing scroll area gets it); a vertical wheel scrolls the rows.
/// Owned by its `KPageScheduleBoard`; UI thread.
class KScheduleBoardGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDayWidth = 164;
    static constexpr int kNameWidth = 144;
    static constexpr int kHeaderHeight = 52;
    static constexpr int kListHeight = 520;
    static constexpr int kMinRowHeight = 72;
    static constexpr int kDragSlop = 4;

    explicit KScheduleBoardGrid(QWidget *parent = nullptr);

    void setBlock(const kjson::Object &block);

    [[nodiscard]] int dayCount() const { return int(m_dayKeys.size()); }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] double rowHeight(int row) const { return m_rows.at(row).height; }
    [[nodiscard]] QString rowLabel(int row) const { return m_rows.at(row).label; }
    [[nodiscard]] bool dayOff(int day) const { return m_dayOff.at(day); }
    [[nodiscard]] int cardCount(int row, int day) const
    {
        return int(m_rows.at(row).cells.at(day).size());
    }
    /// Cell of `row` and `day` in widget coordinates, as painted now (it may be out of view).
    [[nodiscard]] QRectF cellRect(int row, int day) const;
    /// Card `index` of a cell, in widget coordinates.
    [[nodiscard]] QRectF cardRect(int row, int day, int index) const;
    [[nodiscard]] const KBoardCard &card(int row, int day, int index) const;
    /// The day header of `day`, in widget coordinates.
    [[nodiscard]] QRectF dayHeaderRect(int day) const;
    [[nodiscard]] int horizontalOffset() const;
    [[nodiscard]] int maxHorizontalOffset() const;
    [[nodiscard]] int verticalOffset() const;
    /// Moves the days sideways by `delta` px, within the first and last column.
    void move(int delta);
    [[nodiscard]] QScrollBar *horizontalBar() const { return m_hbar; }
    [[nodiscard]] QScrollBar *verticalBar() const { return m_vbar; }
    /// The rows the last paint drew, in order.
    [[nodiscard]] QList<int> paintedRows() const { return m_paintedRows; }
    /// Where the row list starts (below the header and its bar).
    [[nodiscard]] int listTop() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void cardOpened(const kjson::Object &event);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Row {
        QString label;
        double height = 0;
        double top = 0;
        QList<QList<KBoardCard>> cells;
    };
    struct Hit {
        int row = -1;
        int day = -1;
        int card = -1;
        [[nodiscard]] bool valid() const { return card >= 0; }
        bool operator==(const Hit &) const = default;
    };
    [[nodiscard]] Hit cardAt(const QPoint &pos) const;
    [[nodiscard]] int cellsWidth() const;
    void place();

    QString m_locationLabel;
    QStringList m_dayKeys;
    QStringList m_dayLabels;
    QList<bool> m_dayOff;
    QList<Row> m_rows;
    double m_totalHeight = 0;
    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    QList<int> m_paintedRows;
    QPoint m_pressPos;
    int m_lastDragX = 0;
    bool m_pressing = false;
    bool m_dragging = false;
    Hit m_pressed;
};

/// The narrow layout's list of one day: per location its name in bold, then its cards of the
/// day (full width) or the block's empty-cell text. Painted; cards found by position. Owned by
/// its `KPageScheduleBoard`'s scroll area; UI thread.
class KScheduleDayList final : public QWidget {
    Q_OBJECT
public:
    explicit KScheduleDayList(QWidget *parent = nullptr);

    void setDay(const kjson::Object &block, const QString &dayKey);
    [[nodiscard]] int entryCount() const { return int(m_entries.size()); }
    /// The text shown under location `entry` when it has no card that day; "" when it has.
    [[nodiscard]] QString emptyText(int entry) const;
    [[nodiscard]] QList<KBoardCard> cards(int entry) const;
    /// Card `index` of `entry` at the list's current width, in widget coordinates.
    [[nodiscard]] QRectF cardRect(int entry, int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void cardOpened(const kjson::Object &event);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Entry {
        QString label;
        QString empty;
        QList<KBoardCard> cards;
    };
    struct Placed {
        int entry;
        int card;
        QRectF rect;
    };
    [[nodiscard]] QList<Placed> placeCards(int width) const;

    QList<Entry> m_entries;
    QString m_emptyCell;
    int m_pressedEntry = -1;
    int m_pressedCard = -1;
};

/// A server page's schedule board: events by day (columns) and location (rows). From 700 px
/// wide it is a `KScheduleBoardGrid`; narrower, a strip of day chips (the first day chosen at
/// first) over a `KScheduleDayList` of the chosen day. Without days or locations it shows only
/// the block's `empty_label`. Every text is the block's own, shown plain.
///
/// A card with a `route` is a link: a tap hands a copy of its event to `onOpen`, which is
/// started and not awaited. `setBlock` (a redraw or reload) keeps the chosen day when the new
/// block still has it. Calls no API. Owned by its parent; UI thread.
class KPageScheduleBoard final : public QWidget {
    Q_OBJECT
public:
    using OpenFn = KPageCalendarGrid::OpenFn;
    static constexpr int kWideFrom = 700;

    KPageScheduleBoard(kjson::Object block, OpenFn onOpen, QWidget *parent = nullptr);
    ~KPageScheduleBoard() override;

    void setBlock(kjson::Object block);
    [[nodiscard]] const kjson::Object &block() const { return m_block; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    /// The chosen day's key in the narrow layout (the first day's when none was chosen).
    [[nodiscard]] QString chosenDay() const;
    /// Chooses a day, as a tap on its chip does.
    void chooseDay(const QString &key);

    [[nodiscard]] KScheduleBoardGrid *grid() const { return m_grid; }
    [[nodiscard]] KScheduleDayList *dayList() const { return m_dayList; }
    [[nodiscard]] QList<KChipButton *> chips() const { return m_chips; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void open(const kjson::Object &event);
    [[nodiscard]] bool empty() const;

    kjson::Object m_block;
    OpenFn m_onOpen;
    std::optional<QString> m_selectedDay;
    bool m_wide = false;

    QPointer<QWidget> m_body;
    KScheduleBoardGrid *m_grid = nullptr;
    KScheduleDayList *m_dayList = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QList<KChipButton *> m_chips;
    QLabel *m_empty = nullptr;
};
