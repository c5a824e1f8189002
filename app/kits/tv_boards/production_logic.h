#pragma once

#include "core/json.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/capacity_page.h"
#include "kits/tv_boards/model/factory_page.h"
#include "kits/tv_boards/model/stock_page.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// The rules of the production boards (factory, capacity and stock): their timer periods, page
/// arithmetic, number and date texts, the colours that encode a state and the stock board's row
/// heights and page layout. Pure functions of the board map; UI thread (text measuring).
namespace tvb::production {

/// Pages of `count` items, `size` a page: 1 for no items, else ceil(count / size).
[[nodiscard]] int pagesOf(qsizetype count, int size);

// ---- capacity board -------------------------------------------------------------------------

// The page size and period are read with the board's page (model/capacity_page.h).
/// The orders a page shows, by index: page `counter` mod the pages, filled up from the first
/// orders when the last page is short.
[[nodiscard]] QList<int> capacityRows(qsizetype orders, int size, qint64 counter);
/// The queue head's subtitle: `sub`, and "  ·  p/n" from two pages on.
[[nodiscard]] QString capacitySubtitle(const QString &sub, int page, int pages);
/// The people a crew area `height` high holds (two a row, 39 a row): at most 10.
[[nodiscard]] int crewFit(qreal height);
/// The filled share of a progress bar: `progress` / 100 kept to 0.02..1.
[[nodiscard]] qreal progressShare(double progress);
[[nodiscard]] QColor riskStrip(const QString &risk);
[[nodiscard]] QColor riskChip(const QString &risk);
[[nodiscard]] QColor toneStrip(const QString &tone);
[[nodiscard]] QColor valueTone(const QString &tone);
/// The strip, ground and text colours of a scenario card.
struct ScenarioLook {
    QColor strip;
    QColor ground;
    QColor text;
    char32_t icon = 0xF017;
};
[[nodiscard]] ScenarioLook scenarioLook(const QString &key);
/// The tag icon of an order (`icon` "weight", "cube", else a ruler).
[[nodiscard]] char32_t tagIcon(const QString &icon);

// ---- factory board --------------------------------------------------------------------------

// The page period is read with the board's page (model/factory_page.h).
/// One decimal at most, thousands grouped ("." and "," for "pt"), "-" below zero.
[[nodiscard]] QString factoryNum(double value, bool pt);
/// Minutes as hours by `factoryNum` (without the " h").
[[nodiscard]] QString hoursText(double minutes, bool pt);
/// "MM/DD" ("DD/MM" for "pt") of a "YYYY-MM-DD" text (optionally followed by a blank or "T" and
/// a time); anything else unchanged.
[[nodiscard]] QString factoryDate(const QString &text, bool pt);
/// The columns and rows of the card grid in an area, for the map's wanted columns and rows (0:
/// 4 columns, 2 rows): at most as many as cards 308 wide and 188 high fit, at least 1.
[[nodiscard]] int gridColumns(qint64 wanted, qreal width);
[[nodiscard]] int gridRows(qint64 wanted, qreal height);
/// The focused stage of a card at a focus tick: its index, or -1 without stages.
[[nodiscard]] int currentStage(const QList<tvb::FactoryStage> &stages, qint64 tick);
/// The first visible row of the stage chips (4 a row) for the focused chip `focus`, with
/// `visible` rows of `total`.
[[nodiscard]] int firstChipRow(int focus, int visible, int total);
/// The state text key of a stage's `status`.
[[nodiscard]] const char *stageLabelKey(const QString &status);
/// The second line of the focus box: who works on the stage now, else who is assigned.
[[nodiscard]] QString focusPeople(const tvb::FactoryStage &stage,
                                  const QHash<QString, QString> &copy);

// ---- stock board ----------------------------------------------------------------------------

/// Two decimals at most, grouped ("." and "," for "pt"), "−" (U+2212) below zero.
[[nodiscard]] QString stockNum(double value, const QString &lang);
/// A data time as the Japan wall clock: a bare 10-character date is noon in Japan; a time
/// without offset is read in the machine's zone; none when empty or unreadable.
[[nodiscard]] std::optional<QDateTime> jst(const QString &text);
/// Day and month ("pt" day first), with `time` the time as the language writes it.
[[nodiscard]] QString stamp(const QString &text, const QString &lang, bool time);
/// The header's date line of a Japan wall-clock time.
[[nodiscard]] QString clockDate(const QDateTime &jst, const QString &lang);
// The paging period is read with the board's page (model/stock_page.h).

/// The stock board's text style (Barlow Condensed, default colour #12283E).
[[nodiscard]] tvb::Style bc(int weight, qreal size,
                            QColor color = QColor(boards_style::kProductionLogicBlack),
                            qreal height = 1.2, qreal letterSpacing = 0, bool tabular = false);
[[nodiscard]] tvb::Style stockTitle();
[[nodiscard]] tvb::Style stockSpotTitle();
[[nodiscard]] tvb::Style stockMeta();

/// Panel keys in their order.
enum class Panel { Movements, Alerts, Purchases, Orders };
/// The row height of a list row of a panel at a width, and the spotlight row's.
[[nodiscard]] qreal rowHeight(Panel panel, const tvb::StockRow &row, qreal width);
[[nodiscard]] qreal spotRowHeight(const tvb::StockRow &row, qreal width);
/// How many names the row heights measured (tests: unchanged data measures nothing).
[[nodiscard]] qint64 measures();

/// A page layout: per page the first row of each of its lines, and every line's height.
struct PageLayout {
    QList<QList<int>> groups;
    QList<qreal> heights;
};
/// Lines of `cols` rows (a line as high as its tallest row) filling pages of `boxHeight`, 9
/// apart; the first line of a page is always taken.
[[nodiscard]] PageLayout layoutPages(const QList<qreal> &rowHeights, int cols, qreal boxHeight);

/// Strip, badge ground and badge text of a row kind.
struct KindLook {
    QColor strip;
    QColor ground;
    QColor text;
};
[[nodiscard]] KindLook kindLook(const QString &kind);

} // namespace tvb::production
