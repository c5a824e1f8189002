#pragma once

#include "core/json.h"
#include "ui/kit/tappable.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KChipButton;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

/// The reading rules of a calendar block (its values are read with kjson: every key of the
/// wrong kind reads as empty).
namespace KCalendarBlock {
/// True when the map's `route` is not empty: only such maps are links.
[[nodiscard]] bool canOpen(const kjson::Object &map);
/// The text form of the map's `count` ("0" when absent), a space and `word`, trimmed, so
/// that a missing word leaves the bare number ("3 turnos", "3").
[[nodiscard]] QString count(const kjson::Object &map, const QString &word);
/// Weekday of an ISO calendar date counted from Sunday (0) to Saturday (6), as written (no time
/// zone); -1 when the text is not a date.
[[nodiscard]] int weekdayFromSunday(const QString &isoDate);
/// The dot colour of an event: `color` when it is exactly "#" and six hex digits, else none.
[[nodiscard]] std::optional<QColor> eventColor(const kjson::Object &event);
} // namespace KCalendarBlock

/// The month grid of a calendar block: an optional heading row of seven weekday names
/// (Sunday first), then 7 columns of painted day cells in rows of exactly 80 px with 3 px
/// gaps, the first day placed under its own weekday and the grid completed to a full week.
/// A cell shows the day's label (at most two lines) and its bare count; the chosen one is
/// tinted and outlined in the primary colour. Clicking a cell (or the arrow keys) chooses its
/// day and emits `chosen`. Each day cell is an accessible button of its own ("5 · 3 turnos").
/// Owned by its `KPageCalendarGrid`; UI thread.
class KCalendarMonthCells final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kGap = 3;
    static constexpr int kHeadingHeight = 22;

    explicit KCalendarMonthCells(QWidget *parent = nullptr);
    ~KCalendarMonthCells() override;

    /// The days (their objects), the weekday headings (shown only when exactly 7), the word
    /// after an accessible count and the chosen date.
    void setDays(QList<kjson::Object> days, QStringList headings, QString countWord,
                 QString selected);
    void setSelected(const QString &date);

    [[nodiscard]] int leadingBlanks() const { return m_blanks; }
    /// Cells including the leading and trailing blanks; always a multiple of 7.
    [[nodiscard]] int cellCount() const;
    [[nodiscard]] int dayCount() const { return int(m_days.size()); }
    /// The heading row's texts; empty when no heading row shows.
    [[nodiscard]] QStringList headings() const { return m_headings; }
    /// The cell that shows day `day`, in widget coordinates.
    [[nodiscard]] QRect dayRect(int day) const;
    /// The day shown at `pos`, or -1 (a blank, a gap, the heading row).
    [[nodiscard]] int dayAt(const QPoint &pos) const;
    /// The label, " · " and the count with its word: what a screen reader says of a cell.
    [[nodiscard]] QString accessibleDayName(int day) const;
    /// The bare count a cell shows under its label ("3"; "0" without `count`).
    [[nodiscard]] QString cellCountText(int day) const;
    [[nodiscard]] bool isChosen(int day) const;
    [[nodiscard]] const kjson::Object &day(int day) const { return m_days.at(day); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(const QString &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QRect cellRect(int cell) const;
    [[nodiscard]] int top() const;
    void choose(int day);

    QList<kjson::Object> m_days;
    QStringList m_headings;
    QString m_countWord;
    QString m_selected;
    int m_blanks = 0;
    int m_pressed = -1;
    int m_hovered = -1;
};

/// One painted card of a calendar block: a month of a year grid (label in at most two lines
/// and its count, centred) or an event (a dot, the title in at most three lines, the subtitle
/// in at most two, a chevron when it is a link). A card without a route does not react to
/// the pointer. Owned by its `KPageCalendarGrid`; UI thread.
class KCalendarCard final : public KTappable {
    Q_OBJECT
public:
    enum class Kind { Month, Event };
    KCalendarCard(Kind kind, QString title, QString subtitle, QColor dot, bool link,
                  QWidget *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    [[nodiscard]] QColor dotColor() const { return m_dot; }
    [[nodiscard]] bool hasChevron() const { return m_kind == Kind::Event && isTappable(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return m_kind == Kind::Event; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    Kind m_kind;
    QString m_title;
    QString m_subtitle;
    QColor m_dot;
};

/// The year grid of a calendar block: one card per month, 4 columns when the block is at
/// least 500 px wide, else 2; rows of exactly 92 px with 6 px gaps. Owned by its
/// `KPageCalendarGrid`; UI thread.
class KCalendarYearGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 92;
    static constexpr int kGap = 6;
    static constexpr int kWideFrom = 500;

    explicit KCalendarYearGrid(QWidget *parent = nullptr);
    void addCard(KCalendarCard *card);
    [[nodiscard]] int columns() const { return columnsFor(width()); }
    [[nodiscard]] static int columnsFor(int width) { return width >= kWideFrom ? 4 : 2; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QList<KCalendarCard *> m_cards;
};

/// A period of a calendar that the server laid out: a header with the previous and next
/// buttons around "from — to", then a week as a sideways row of day chips, a month as a grid
/// of day cells (`KCalendarMonthCells`) or a year as a grid of month cards; below a week or a
/// month (or any other mode) the chosen date and that day's events, or the block's `empty`
/// text. Every text is the block's own, shown plain; the block formats no date.
///
/// The previous and next buttons, month cards and events with a `route` are links: a click
/// hands a copy of their object to `onOpen`, which is started and not awaited. Choosing a day
/// only changes what the block shows. `setBlock` hands a new block (a reload, another
/// period): the chosen day stays when `focus` and `mode` are unchanged and the day is still
/// there, else the new `focus` is chosen. Calls no API. Owned by its parent; UI thread.
class KPageCalendarGrid final : public QWidget {
    Q_OBJECT
public:
    using OpenFn = std::function<QCoro::Task<void>(kjson::Object target)>;

    KPageCalendarGrid(kjson::Object block, OpenFn onOpen, QWidget *parent = nullptr);
    ~KPageCalendarGrid() override;

    void setBlock(kjson::Object block);
    [[nodiscard]] const kjson::Object &block() const { return m_block; }
    [[nodiscard]] QString selected() const { return m_selected; }
    /// Chooses the day of `date`, as a tap on its chip or cell does.
    void choose(const QString &date);

    [[nodiscard]] KCalendarMonthCells *monthCells() const { return m_cells; }
    [[nodiscard]] KCalendarYearGrid *yearGrid() const { return m_year; }
    [[nodiscard]] QToolButton *previousButton() const { return m_previous; }
    [[nodiscard]] QToolButton *nextButton() const { return m_next; }
    /// The week chips, in order; empty outside week mode.
    [[nodiscard]] QList<KChipButton *> weekChips() const { return m_chips; }
    /// The chosen-date line, or null in year mode.
    [[nodiscard]] QLabel *selectedDateLine() const { return m_selectedLine; }
    /// The event cards of the chosen day, in order.
    [[nodiscard]] QList<KCalendarCard *> eventCards() const;
    /// The `empty` text under the chosen date, or null when events are listed.
    [[nodiscard]] QLabel *emptyLine() const { return m_emptyLine; }

private:
    void build();
    void buildDetail();
    void open(kjson::Object target);
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] QWidget *header();
    [[nodiscard]] QToolButton *navigation(const char *which, const QString &icon);
    [[nodiscard]] QWidget *week();
    [[nodiscard]] QWidget *year();
    [[nodiscard]] QList<kjson::Object> days() const;

    kjson::Object m_block;
    OpenFn m_onOpen;
    QString m_selected;

    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_detail;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    KCalendarMonthCells *m_cells = nullptr;
    KCalendarYearGrid *m_year = nullptr;
    QScrollArea *m_weekScroll = nullptr;
    QList<KChipButton *> m_chips;
    QLabel *m_selectedLine = nullptr;
    QLabel *m_emptyLine = nullptr;
    QWidget *m_events = nullptr;
};
