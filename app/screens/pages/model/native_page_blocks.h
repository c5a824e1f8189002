#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page_action.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace area::pages {

/// A "#RRGGBB" or "#AARRGGBB" text (the "#" may be left out; a value's text as
/// `kjson::plainStr` writes it) as a colour; none for anything else.
[[nodiscard]] std::optional<QColor> nativePageHexColor(QString hex);

/// A page badge: its text and its tone word (`color` when there and not null, else `tone`).
struct NativePageBadge {
    QString text;
    QString tone;

    [[nodiscard]] static NativePageBadge fromJson(const kjson::Object &badge);
};

/// One tile of a "kpis" block: icon, label, value (text forms), the tone word (`tone` when there
/// and not null, else `color`) and the tile's link (`route` or `web_url` not empty).
struct NativePageKpi {
    QString icon;
    QString label;
    QString value;
    QString tone;
    bool linked = false;
    NativePageAction target;

    [[nodiscard]] static NativePageKpi fromJson(const kjson::Object &item);
};

/// One row of a "bars" block: the label, the figure shown (`display` when there and not null,
/// else the text form of `value`), the value (a finite number, 0 for anything else) and the
/// tone word as for key figures.
struct NativePageBarItem {
    QString label;
    QString display;
    double value = 0;
    QString tone;

    [[nodiscard]] static NativePageBarItem fromJson(const kjson::Object &item);
};

/// One chip of a "legend" block: the label, the swatch (`nativePageHexColor`, none for
/// anything else), `dashed` the JSON true, and the count (a number truncated; none for anything
/// else or beyond ±9e15).
struct NativePageLegendItem {
    QString label;
    std::optional<QColor> swatch;
    bool dashed = false;
    std::optional<qint64> count;

    [[nodiscard]] static NativePageLegendItem fromJson(const kjson::Object &item);
};

/// One card of a "cards" block: title, icon, badge (a map, else none), the menu's actions,
/// subtitle, picture address, body, the meta pairs (list entries with two elements or more:
/// the first two as text), the link, and the accent (`nativePageHexColor`) dashed when
/// `accent_none` is the JSON true.
struct NativePageCard {
    QString title;
    QString icon;
    std::optional<NativePageBadge> badge;
    QList<NativePageAction> actions;
    QString subtitle;
    QString imageUrl;
    QString body;
    QList<std::pair<QString, QString>> meta;
    bool hasMeta = false; ///< `meta` is a list (its pairs' row shows even when it holds none)
    bool linked = false;
    NativePageAction target;
    std::optional<QColor> accent;
    bool accentNone = false;

    [[nodiscard]] static NativePageCard fromJson(const kjson::Object &item);
};

/// One column of a "table" block: key, label, kind and alignment word (text forms), whether it
/// is the card's title (`primary`), wraps (`wrap`) or is bold (`bold`, each the JSON true),
/// whether it sorts (anything but the JSON false in `sortable`), the server's sort key, the
/// width (a number, else none) and the share of the rest (`flex`: a number's whole part, not
/// below 0; 1 for anything else).
struct NativePageColumn {
    QString key;
    QString label;
    QString kind;
    QString align;
    bool primary = false;
    bool wrap = false;
    bool bold = false;
    bool sortable = true;
    QString sortKey;
    std::optional<double> width;
    qint64 flex = 1;

    [[nodiscard]] static NativePageColumn fromJson(const kjson::Object &column);
    [[nodiscard]] static QList<NativePageColumn> listOf(const QList<kjson::Object> &columns);
};

/// One label and value pair of a "fields" block (text forms).
struct NativePageField {
    QString label;
    QString value;
};

/// An "identity_qr" block: the trimmed payload, the text shown without a code, the manual
/// label and code.
struct NativePageIdentity {
    QString payload;
    QString emptyText;
    QString manualLabel;
    QString manualCode;

    [[nodiscard]] static NativePageIdentity fromJson(const kjson::Object &block);
};

/// One block of a page, read once per answer. Reading fails nothing: members of the wrong kind
/// read as empty (texts as `kjson::plainStr`, flags the JSON true, lists that are no list as
/// none and their entries that are no map skipped). The frame of every block: its `type`,
/// `title`, `icon`, whether it is collapsible (`collapsible` the JSON true), its own collapse
/// key (none when none or null) and `collapsed`. "stack" and "grid" blocks hold their `children`
/// (read down to `kNativeBlockDepth` levels; deeper ones stay empty records and `deep` is set) and
/// a grid its `weights` as sent; "text" its `body`; "fields" its `stacked` layout and
/// `mobileStacked`; "cards" the `columns` it asks for as sent; "table" its columns, the `empty`
/// text (none when none or null) and the `total` (a finite number). The figure and record kinds
/// hold their records. `source` is the block map as the server sent it: the tables, charts, boards,
/// calendars and threads, whose shape their kind decides, draw from it. Value type.
struct NativePageBlock {
    QString type;
    QString title;
    QString icon;
    bool collapsible = false;
    std::optional<QString> collapseKey;
    bool collapsed = false;
    QList<NativePageBlock> children;
    bool deep = false;
    kjson::Value weights;
    QString body;
    bool stacked = false;
    bool mobileStacked = false;
    kjson::Value columns;
    std::optional<QString> emptyText;
    std::optional<double> total;
    QList<NativePageColumn> tableColumns;
    QList<NativePageKpi> kpis;
    QList<NativePageBarItem> bars;
    QList<NativePageLegendItem> legend;
    QList<NativePageCard> cards;
    QList<NativePageField> fields;
    std::optional<NativePageIdentity> identity;
    /// A "correspondence" block's entries of `items` that are maps (a thread is drawn one
    /// message at a time).
    QList<kjson::Object> items;
    kjson::Object source;

    [[nodiscard]] static NativePageBlock fromJson(const kjson::Object &block, int depth = 0);
};

/// How deep blocks nest: the children of a block at this depth are not read.
inline constexpr int kNativeBlockDepth = 8;

} // namespace area::pages
