#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <utility>

/// The rules of the factory board, apart from its widgets: the cards read from the page, the
/// filters, the stage each card shows and how it moves on, the grid's size and its pages.
/// Values and pure functions; any thread.
namespace factory_board {

/// One process stage of a card. Reading rules: texts by their text form (absent ""), `problem`
/// only when it is the boolean true, `assigned` the text form of each entry, `active_people`
/// the `name` of each map.
struct Stage {
    QString key;
    QString label;
    QString status;
    bool problem = false;
    QStringList assigned;
    QStringList active;

    [[nodiscard]] static Stage fromJson(const kjson::Object &json);
};

/// One work-order card. Minutes read as numbers (a text that parses as one counts), `id`,
/// `required` and `completed` as integers, flags only when they are the boolean true;
/// `stages` keeps the maps of the list in order (other entries are skipped).
struct Card {
    qint64 id = 0;
    QString code;
    QString title;
    QString client;
    QString status;
    bool overdue = false;
    bool missing = false;
    QString due;
    double planned = 0;
    double worked = 0;
    double remaining = 0;
    qint64 required = 0;
    qint64 completed = 0;
    QList<Stage> stages;
    /// Code, title, client and every stage's label and people, joined by spaces, lower case.
    QString searchText;

    [[nodiscard]] static Card fromJson(const kjson::Object &json);
};

/// The cards of a page's payload, in its order.
[[nodiscard]] QList<Card> cardsOf(const kjson::Object &payload);

/// What the viewer narrowed the board to.
struct Filters {
    QString status = QStringLiteral("all");
    QString stage = QStringLiteral("all");
    QString search;
};

/// Whether a card passes the status filter, the stage filter (a stage of that key not done)
/// and the search (trimmed, lower case, contained in the card's search text).
[[nodiscard]] bool passes(const Card &card, const Filters &filters);
/// The cards that pass, in their order.
[[nodiscard]] QList<Card> visible(const QList<Card> &cards, const Filters &filters);

/// The stage a card shows as its current one, or null for a card without stages: the viewer's
/// highlight (`focus` by card id), the stage filter, the first running, the first paused, the
/// first not done, the first.
[[nodiscard]] const Stage *currentStage(const Card &card, const QHash<qint64, QString> &focus,
                                        const QString &stageFilter);
/// One step of the stage rotation over the shown cards: each card with two or more stages not
/// done moves its highlight to the next of them after its current stage (wrapping round).
/// Nothing moves while a stage filter is set.
void rotate(const QList<Card> &shown, QHash<qint64, QString> &focus, const QString &stageFilter);

/// The stage keys of the selector, with the label of each key's last occurrence, in the order
/// the keys first appear.
[[nodiscard]] QList<std::pair<QString, QString>> stageKeys(const QList<Card> &cards);

/// The grid's columns and rows for the answer's `columns` and `rows` in a space of `space`
/// inside a window `windowWidth` wide: each at least 1, at most what fits (320 a column,
/// 200 a row, 270 from a 1700-wide window, 12 between).
[[nodiscard]] QSize gridSize(qint64 columns, qint64 rows, QSizeF space, qreal windowWidth);
/// max(1, ceil(count / perPage)).
[[nodiscard]] int pageCount(int count, int perPage);
/// `page` brought into 0 … pages − 1 (a negative one counting back from the end).
[[nodiscard]] int wrapPage(qint64 page, int pages);
/// The cards of page `page` (already in range) at `perPage` a page.
[[nodiscard]] QList<Card> pageOf(const QList<Card> &cards, int page, int perPage);

/// Seconds left of the idle period: max(0, ceil((idleMs − elapsedMs) / 1000)).
[[nodiscard]] qint64 secondsLeft(qint64 idleMs, qint64 elapsedMs);
/// The share of the pieces bar: completed ÷ required within 0 … 1, 0 when required is below 1.
[[nodiscard]] double piecesShare(qint64 completed, qint64 required);

} // namespace factory_board
