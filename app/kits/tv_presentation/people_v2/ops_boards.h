#pragma once

// The operations boards of the staff multi-board (the stock flow so far) and the small pieces
// they share: columns, flags and their tones, photo tiles, inline lines, zone spans, washes,
// bars and row heights, with the stock sheets.

#include "core/json.h"
#include "kits/tv_presentation/people_v2/people_blocks.h"
#include "kits/tv_presentation/tv_presentation.h"

#include <optional>
#include <utility>

class PeopleV2View;

/// The stock flow board: the movements newest first beside the low and exhausted items, the
/// material needs, the purchases on their way and the zones; every row opens its sheet. Built
/// afresh from the payload at every rebuild; the new-move mark is the view's
/// (`PeopleV2View::flashMs`). UI thread.
class PeopleOpsBoards final {
public:
    explicit PeopleOpsBoards(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *stock(const VaduMetrics &m);

    // ---- rows
    V2Item *skMoveRow(const VaduMetrics &m, const kjson::Object &move, bool fresh, bool selected);
    V2Item *skAlertRow(const VaduMetrics &m, const kjson::Object &alert, bool selected);
    V2Item *skOrderRow(const VaduMetrics &m, const kjson::Object &order, bool selected);
    V2Item *skPurchRow(const VaduMetrics &m, const kjson::Object &purchase, bool selected);
    V2Item *skZoneRow(const VaduMetrics &m, const kjson::Object &zone, bool selected);
    V2Item *skFilterChip(const VaduMetrics &m);
    V2Item *skPipe(const VaduMetrics &m);
    /// The age of a movement: "sk_now" below 2 minutes, "sk_ago_min" below an hour, else its
    /// time of day; a movement of another day shows its date and time.
    [[nodiscard]] QString skAgo(const kjson::Object &move) const;
    [[nodiscard]] QString skLevel(const kjson::Object &alert) const;
    /// "−" (U+2212) for a withdrawal, else "+".
    [[nodiscard]] static QString sign(const kjson::Object &record);
    /// The column weights of the board (the narrow ones up to 1400 wide).
    [[nodiscard]] static std::array<double, 3> columnWeights(const VaduMetrics &m);

    // ---- shared pieces
    /// Columns side by side by weight (round(weight × 100)), 10 px apart, at full height.
    V2Item *cols3(QList<std::pair<double, V2Item *>> columns);
    /// A small pill in the tone's colours, an optional icon first, `right` px after it.
    V2Item *flag(const VaduMetrics &m, const QString &text, const QString &tone,
                 std::optional<VaduIcon> icon = {}, qreal right = 6);
    /// (background, foreground) of a tone word in the current theme.
    [[nodiscard]] std::pair<QColor, QColor> flagTone(const QString &tone) const;
    /// A square photo tile over its fallback glyph.
    V2Item *thumb(const VaduMetrics &m, const QString &photo, VaduIcon glyph,
                  std::optional<qreal> size = {});
    /// One line of pieces (texts and elements), cut at its end.
    V2Item *inlineLine(const VaduMetrics &m, QList<V2Item *> pieces);
    /// A text piece of an inline line in its base style (`fsS`, 600, muted) or its own.
    V2Text *inlineText(const VaduMetrics &m, const QString &text, std::optional<QColor> color = {},
                       std::optional<int> weight = {});
    /// The zone with its location glyph, as pieces of an inline line.
    QList<V2Item *> zoneSpan(const VaduMetrics &m, const QString &zone);
    /// A gradient from the theme's tint at the left to `surface` at `stop` of the width.
    [[nodiscard]] V2Box::Gradient wash(QColor light, QColor dark, qreal stop) const;
    /// A thin bar filled over `value` percent.
    V2Item *toBar(const QString &tone, double value);
    /// A line height for `lines` lines of text.
    [[nodiscard]] static qreal toRowH(const VaduMetrics &m, int lines, qreal mid = 0,
                                      qreal top = 0);
    /// A number of the payload in the view's language.
    [[nodiscard]] QString toNum(const kjson::Value *value) const;
    [[nodiscard]] QString toNum(double value) const;
    /// The payload's `labels` entry under `key`.
    [[nodiscard]] QString lb(const QString &key) const;

    // ---- sheets
    void openSkZone(const kjson::Object &zone);
    void openSkAlert(const kjson::Object &alert);
    void openSkOrder(const kjson::Object &order);
    void openSkPurch(const kjson::Object &purchase);
    void openSkMove(const kjson::Object &move);
    [[nodiscard]] QList<PeopleBlocks::Fact> skItemFacts(const kjson::Object &record) const;
    [[nodiscard]] QList<VaduPart> skItemMoves(const QString &itemId) const;
    [[nodiscard]] static VaduV2Head iconHead(VaduIcon glyph, const QString &kicker,
                                             const QString &name, const QString &info);
    [[nodiscard]] static kjson::Object person(const kjson::Object &map);
    [[nodiscard]] static std::optional<kjson::Object> itemFace(const kjson::Object &record);
    [[nodiscard]] static VaduPart desc(const QString &text);

private:
    QList<V2Line> moveLines(const VaduMetrics &m);

    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};
