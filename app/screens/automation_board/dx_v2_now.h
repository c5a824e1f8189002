#pragma once

#include "core/json.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <optional>

class DxV2Screen;
class QPainter;

// The "now" panel of the operations dashboard: every running task as a card and every waiting
// one as a row under the queue heading, and the pieces other panels reuse: the task card, the
// one-line row, the glyph text that draws five marks as icons, and the painted chip. Cards and
// rows are painted by one list widget each (hundreds of tasks cost one widget per list and one
// tap target per item); each item's tap target ("dx2_open_task:<name>") opens its detail.

namespace area::automation_board {

class DxTap;

/// One piece of a glyph text: a run of text, or the icon of a mark.
struct DxGlyphRun {
    QString text;
    QString icon;
    bool operator==(const DxGlyphRun &) const = default;
};
/// The runs of `text` walked by user-perceived characters: "↻", "✓", "✗", "⚙" and "★" become
/// the icons "autorenew", "check", "close", "settings" and "star"; anything else (a mark with
/// a variation selector too) stays text.
[[nodiscard]] QList<DxGlyphRun> dxGlyphRuns(const QString &text);
/// The width a glyph text takes on one line in `style` (its icons the style's size plus 1).
[[nodiscard]] double dxGlyphWidth(const QString &text, const DxStyle &style);
/// Paints a glyph text on one line in `box` (left-aligned, vertically centred), cut with an
/// ellipsis; icons are the style's size plus 1, in its colour, centred on the line.
void dxPaintGlyphText(QPainter &p, const QRectF &box, const QString &text, const DxStyle &style);
/// The glyph text as a line widget (`_gText`).
class DxGlyphLine final : public QWidget {
    Q_OBJECT
public:
    DxGlyphLine(const QString &text, DxStyle style, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DxStyle m_style;
};

/// A chip painted in place (the look of `dxChip`): its size for a text, and its painting
/// (solid: the colour with dark text).
[[nodiscard]] QSizeF dxChipSize(const QString &text, const QStringList &families);
void dxPaintChip(QPainter &p, const QRectF &box, const QString &text, QRgb color,
                 const QStringList &families, bool solid = false);

/// One item of a painted task list, laid out for a width.
struct DxNowItem {
    /// The detail the item opens ("task:<name>") and its accessible title.
    QString id;
    QString title;
    QRectF rect;
    QRgb accent = 0;
    // Card.
    QStringList titleLines;
    struct Caption {
        QRectF rect;
        QString text;
        QRgb color = 0;
    };
    QList<Caption> chips;
    QRectF timeRect;
    QString time;
    QRectF progressRect;
    QString progress;
    std::optional<int> pct;
    QRectF barRect;
    // Row.
    QString pos;
    QRgb posColor = 0;
    QString text;
    /// Where the text goes; a row too narrow for its text beside the chip and time puts
    /// those on a second line under the text.
    QRectF textRect;
    std::optional<Caption> trailing;
};

/// What a card shows of a task, before layout (`_taskCard`'s rules): title, accent, chips in
/// order (account, model, machine, state), time text, progress line and percent, at `now`.
struct DxCardFace {
    QString id;
    QString title;
    QRgb accent = 0;
    QList<std::pair<QString, QRgb>> chips;
    QString time;
    QString progress;
    std::optional<int> pct;
    bool operator==(const DxCardFace &) const = default;
    /// `machines` name the task's machine.
    [[nodiscard]] static DxCardFace of(const DxTaskRecord &task,
                                       const QList<DxMachineRecord> &machines, const DxText &t,
                                       const DxRules &r, const DxFmt &f, qint64 now);
};

/// What a queue row shows (`_qRow`'s inputs).
struct DxRowFace {
    QString id;
    QString pos;
    QString text;
    QRgb posColor = dx_palette::kDim;
    /// The trailing chip, when any.
    std::optional<std::pair<QString, QRgb>> trailing;
    /// A trailing time in the monospaced face (a finished task's end), when any.
    QString time;
    bool operator==(const DxRowFace &) const = default;
    /// The row of a waiting task: position ("·" below 1), "★ " for priority, the reason or
    /// state chip.
    [[nodiscard]] static DxRowFace ofTask(const DxTaskRecord &task, const DxRules &r);
};

/// A painted list of task cards or rows, with one tap target per item. Its height follows its
/// width. UI thread.
class DxNowList final : public QWidget {
    Q_OBJECT
public:
    DxNowList(DxV2Screen &screen, QList<DxCardFace> cards, QWidget *parent = nullptr);
    DxNowList(DxV2Screen &screen, QList<DxRowFace> rows, QWidget *parent = nullptr);

    [[nodiscard]] bool isCards() const { return m_isCards; }
    /// The list's items anew (of the list's kind), its tap targets kept where they can be; the
    /// same items again change nothing.
    void setCards(QList<DxCardFace> cards);
    void setRows(QList<DxRowFace> rows);

    static constexpr int kCardGap = 7;
    static constexpr int kRowGap = 5;
    static constexpr int kRowHeight = 30;
    static constexpr double kCardRadius = 10;
    static constexpr double kRowRadius = 8;

    /// The filled share of a progress bar: the percent clamped to 2..100.
    [[nodiscard]] static double barShare(int pct) { return std::clamp(pct, 2, 100) / 100.0; }
    /// The items laid out at `width`, and the height they take.
    [[nodiscard]] QList<DxNowItem> layoutAt(int width, double *height = nullptr) const;
    [[nodiscard]] const QList<DxNowItem> &items() const { return m_items; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init(DxV2Screen &screen);
    /// One tap target per item: the ones there retargeted, the missing made, the rest gone.
    void syncTaps();
    void refresh();
    void relayout();
    void paintCard(QPainter &p, const DxNowItem &item) const;
    void paintRow(QPainter &p, const DxNowItem &item) const;

    /// What an item's texts measure, whatever the width: taken once, so that laying out at a
    /// width shapes only the titles that do not fit on one line.
    struct Measures {
        /// The title's width on one line, or -1 when it must be laid out (line breaks, tabs,
        /// controls).
        double titleWidth = -1;
        QList<QSizeF> chips;
        double timeWidth = 0;
        std::optional<QSizeF> trailing;
        /// A row's text on one line.
        double textWidth = 0;
    };
    void measure();
    [[nodiscard]] const QList<DxNowItem> &laidAt(int width, double *height) const;

    QList<DxCardFace> m_cards;
    QList<DxRowFace> m_rows;
    QList<Measures> m_measures;
    /// The texts measured by the last fillings: chips, the titles (cards) or texts (rows) on one
    /// line, and the times.
    DxMeasureMemo<QSizeF> m_chipSizes;
    DxMeasureMemo<double> m_widths;
    DxMeasureMemo<double> m_timeWidths;
    double m_timeHeight = 0;
    int m_itemsWidth = -1;
    double m_itemsHeight = 0;
    bool m_isCards = true;
    QStringList m_families;
    QStringList m_fallback;
    QList<DxNowItem> m_items;
    QList<QPointer<DxTap>> m_taps;
    QPointer<DxV2Screen> m_screen;
    mutable int m_laidWidth = -1;
    mutable double m_laidHeight = 0;
    mutable QList<DxNowItem> m_laid;
};

/// The card of one task (`_taskCard`), as a one-item list.
[[nodiscard]] QWidget *dxTaskCard(DxV2Screen &screen, const DxTaskRecord &task);
/// One row (`_qRow`), as a one-item list.
[[nodiscard]] QWidget *dxQRow(DxV2Screen &screen, const DxRowFace &row);
/// The now panel ("dx2_now").
[[nodiscard]] QWidget *dxNowPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// The now panel `panel` shows the screen's snapshot in place: its lists take the new items
/// and the counts change, its tap targets and scroll places stay. False when the snapshot
/// needs another shape (a list empty or no longer empty): the panel is then built anew.
[[nodiscard]] bool dxRefreshNowPanel(QWidget *panel, DxV2Screen &screen);

/// The running tasks of a snapshot's tasks (most recently started first) and the waiting ones (by
/// position, 0 last).
[[nodiscard]] QList<DxTaskRecord> dxRunningTasks(const QList<DxTaskRecord> &tasks);
[[nodiscard]] QList<DxTaskRecord> dxWaitingTasks(const QList<DxTaskRecord> &tasks);

} // namespace area::automation_board
