#pragma once

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/staff_page.h"
#include "kits/tv_people/people_palette.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class PeopleV2View;

/// The board building blocks of the staff multi-board and its value formats. Free functions
/// for the UI thread; the formats are pure.
namespace people_v2 {

/// A start in Unix seconds (`started_ts`) against `nowSec`: "N min" below an hour, else "Hh" or
/// "HhMM"; a start in the future is "0 min"; without a start (below 1) the `elapsed` text as
/// sent.
[[nodiscard]] QString elapsedText(qint64 startedTs, const QString &elapsed, qint64 nowSec);
/// The avatar's map of a staff person: its `name`, `photo` and `initial` as they are.
[[nodiscard]] kjson::Object staffFace(const StaffPerson &person);
/// Minutes as "H" "h" "MM" (floored, at least 0).
[[nodiscard]] QString minText(double minutes);
/// A date "YYYY-MM-DD…" as "MM/DD…"; shorter texts unchanged.
[[nodiscard]] QString mdText(const QString &date);
/// A number (or a number in a text) with thousands separators and at most two decimals ("." and
/// "," in Portuguese, "," and "." otherwise); unreadable values are 0.
[[nodiscard]] QString numText(const kjson::Value *value, const QString &lang);
[[nodiscard]] QString numText(double value, const QString &lang);
/// part / whole × 100 within 0..100; 0 when whole is 0 or less.
[[nodiscard]] double pctOf(double part, double whole);
/// The icon of a Font Awesome class text: the kit's table, then the board's aliases, else
/// `fallback`.
[[nodiscard]] VaduIcon faIcon(const QString &classes, VaduIcon fallback = VaduIcon{0xF111});
/// The text and ground of a tone name in a palette (`line` is the ground).
[[nodiscard]] KToneColors toneOf(const PeoplePalette &palette, const QString &name);
/// One column of a header strip or a row of cells: a flexible column of weight `flex` when it
/// is above 0, else exactly `width` px.
struct Column {
    int flex = 0;
    qreal width = 0;
    QString label;
    Qt::Alignment align = Qt::AlignLeft;
};
struct Cell {
    int flex = 0;
    qreal width = 0;
    V2Item *child = nullptr;
};

/// A text style of the boards (`_st`): size, colour, weight, fixed-width figures.
[[nodiscard]] V2TextStyle style(qreal size, QColor color, int weight = 700, bool tabular = false);
/// One line of text ending in an ellipsis (`_txt`).
[[nodiscard]] V2Text *line(const QString &text, qreal size, QColor color, int weight = 700,
                           Qt::Alignment align = Qt::AlignLeft);

/// `child` in the width given, scaled down as a whole (never up) when it is wider, centred
/// (`Qt::AlignHCenter`) or at the right (`Qt::AlignRight`), and centred in its own height.
[[nodiscard]] V2Item *scaledToFit(V2Item *child, Qt::Alignment align);

/// A tap that opens `record` through a `Board` made over the view; once the view is gone it
/// opens nothing.
template <typename Board, typename Record>
[[nodiscard]] std::function<void()> opener(QPointer<PeopleV2View> view,
                                           void (Board::*openOf)(const Record &),
                                           std::type_identity_t<Record> record)
{
    return [view, openOf, record = std::move(record)] {
        if (view)
            (Board(*view).*openOf)(record);
    };
}

/// A block's lines over `records`: each built by a `Board` made over the view, through `rowOf`
/// (selected on the cursor's cell), opened through `openOf`, and as high as `height` gives for
/// its record. Once the view is gone a line builds an empty item and opens nothing.
template <typename Board, typename Record, typename Height>
[[nodiscard]] QList<V2Line>
boardLines(QPointer<PeopleV2View> view, const VaduMetrics &m, const QList<Record> &records,
           V2Item *(Board::*rowOf)(const VaduMetrics &, const Record &, bool),
           void (Board::*openOf)(const Record &), Height height)
{
    QList<V2Line> lines;
    for (const Record &record : records) {
        V2Line line;
        line.height = height(record);
        line.cells = {opener(view, openOf, record)};
        line.builder = [view, m, record, rowOf](std::optional<int> cell, QSizeF,
                                                QGraphicsItem *) -> QGraphicsItem * {
            if (!view)
                return new V2Item;
            Board board(*view);
            return (board.*rowOf)(m, record, cell == 0);
        };
        lines.append(std::move(line));
    }
    return lines;
}

/// The same, every line `height` high.
template <typename Board, typename Record>
[[nodiscard]] QList<V2Line>
boardLines(QPointer<PeopleV2View> view, const VaduMetrics &m, const QList<Record> &records,
           V2Item *(Board::*rowOf)(const VaduMetrics &, const Record &, bool),
           void (Board::*openOf)(const Record &), qreal height)
{
    return boardLines(view, m, records, rowOf, openOf, [height](const Record &) { return height; });
}

} // namespace people_v2

/// The parts the staff boards are made of, bound to one view: the titled paging block, the
/// board grid, the column header and cells, the selectable row, the empty states, avatars,
/// pills, due and reference cells and the detail sheet's pieces. UI thread.
class PeopleBlocks final {
public:
    explicit PeopleBlocks(PeopleV2View &view) : m_view(view) {}

    struct BlockArgs {
        qint64 count = 0;
        VaduIcon icon;
        QString id;
        std::function<QList<V2Line>(qreal width)> lines;
        QString title;
        QList<people_v2::Column> cols;
        QString countText;
        QString empty = QStringLiteral("—");
        VaduIcon emptyIcon{0xF058};
        QList<V2Item *> headExtra;
        /// Elements between the header (and the column strip) and the lines.
        QList<V2Item *> above;
        /// Makes the view shown in place of the lines when there are none (for the lines
        /// area's size); the small empty state of `empty` and `emptyIcon` when unset.
        std::function<V2Item *(QSizeF size)> emptyView;
    };
    /// The titled block that pages its lines and slides between pages (`_block`).
    V2Item *block(const VaduMetrics &m, BlockArgs args);
    /// A main view beside a side column (`_grid`: weights round(mainFlex × 100) and 100, 10 px
    /// apart), laid out when resized.
    V2Item *grid(V2Item *main, V2Item *side, double mainFlex = 1.62);
    /// A column of weighted entries 8 px apart (`_side`), laid out when resized.
    V2Item *side(QList<std::pair<double, V2Item *>> entries);
    /// The column header strip (`_cols`).
    V2Item *cols(const VaduMetrics &m, const QList<people_v2::Column> &specs);
    /// One row of cells (`_cells`).
    V2Item *cells(QList<people_v2::Cell> specs);
    struct RowArgs {
        V2Item *cells = nullptr;
        bool selected = false;
        std::function<void()> onTap;
        std::optional<QColor> bg;
        QColor edge = Qt::transparent;
        std::optional<V2Box::Gradient> gradient;
    };
    /// The selectable row (`_row`): the cursor's `selRow` fill and 3-px ring, the hover tint.
    V2Item *row(RowArgs args);
    /// The same row opening `record` on a tap, through a `Board` made over the view
    /// (`people_v2::opener`).
    template <typename Board, typename Record>
    V2Item *openingRow(RowArgs args, void (Board::*openOf)(const Record &),
                       std::type_identity_t<Record> record)
    {
        args.onTap = people_v2::opener(QPointer<PeopleV2View>(&m_view), openOf, std::move(record));
        return row(std::move(args));
    }
    /// Two stacked lines, centred vertically (`_main`).
    V2Item *main(V2Item *top, V2Item *bottom);
    /// The small empty state (`_empty`) and the large one (`_emptyBig`).
    V2Item *empty(const VaduMetrics &m, const QString &text, VaduIcon icon, QSizeF size);
    V2Item *emptyBig(const VaduMetrics &m, const QString &title, const QString &hint,
                     VaduIcon icon);
    /// The round avatar of {`name`, `photo`, `initial`} (`_av`).
    V2Item *av(const VaduMetrics &m, const kjson::Object &person, qreal scale = 1);
    /// The avatar with a presence dot (`_avDot`): a box of a + 4 by a + 2 (a the avatar size),
    /// the avatar at (0, 1) and, when `dot` is not empty, a 12-px dot overlapping the bottom
    /// right corner by 1 px: amber for "idle", else the person's `accent` (#94A3B8 when it is
    /// no colour), ringed 2 px in the surface colour.
    V2Item *avDot(const VaduMetrics &m, const people_v2::StaffPerson &person);
    /// The live worked-time cell of a working person (see `PeopleWorkedCell`).
    V2Item *worked(const VaduMetrics &m, const people_v2::StaffPerson &person);
    /// A rounded pill in a tone (its text and icon on its ground) with an optional icon (`_pill`).
    V2Item *pill(const VaduMetrics &m, const QString &text, const KToneColors &tone,
                 std::optional<VaduIcon> icon = {}, std::optional<qreal> size = {});
    /// The due cell (`_due`) of a tone ("late", "day", "soon", "ok" or another word), a text ("—"
    /// when empty) and a date line (none when empty).
    V2Item *due(const VaduMetrics &m, const QString &tone, const QString &dueText,
                const QString &date);
    /// A reference chip, or an empty element for an empty text (`_ref`).
    V2Item *ref(const VaduMetrics &m, const QString &text);
    /// A one-line text made again by `text` at each clock pulse of the view (elapsed and
    /// worked times): only the text repaints, the view is not rebuilt.
    V2Item *pulseText(std::function<QString()> text, V2TextStyle style);
    /// Opens the detail sheet with this header and body (`_info`).
    void info(VaduV2Head head, std::function<QList<VaduPart>(VaduModalKit &kit)> body);

    /// The detail sheet's pieces, the same in both themes: the fact grid (`_facts`: cells of
    /// (A − (cols − 1) × 10) / cols, wide ones twice that and the gap), a fact value (`_fv`),
    /// the section heading (`_mh`), a card line (`_mitem`), the empty text (`_mempty`) and a
    /// chip (`_mchip`).
    struct Fact {
        QString label;
        VaduPart value;
        bool wide = false;
    };
    [[nodiscard]] static VaduPart facts(QList<Fact> facts, int cols = 4);
    [[nodiscard]] static VaduPart fv(const QString &value, const QString &sub = {});
    [[nodiscard]] static VaduPart mh(const QString &text);
    struct ItemArgs {
        QString trailing;
        QString title;
        std::optional<QColor> edge;
        std::optional<VaduIcon> icon;
        std::function<V2Item *()> lead;
        std::function<void()> onTap;
    };
    [[nodiscard]] static VaduPart mitem(ItemArgs args);
    [[nodiscard]] static VaduPart mempty(const QString &text);
    [[nodiscard]] static VaduPart mchip(const QString &text, VaduIcon icon,
                                        KToneColors tone = people_colors::kChip);

private:
    PeopleV2View &m_view;
};
