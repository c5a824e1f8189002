/*
 * Turns the board's payload into cards and decides which of them, and which stage of each, is on
 * show. Cards are parsed once with a ready-made search text, narrowed by visible, then cut into
 * pages by pageCount, wrapPage and pageOf. The only state that changes between calls is the
 * caller's focus map: rotate writes it and currentStage reads it, so both need the same map and
 * the same stage filter.
 */
#include "screens/tv_hosts/model/factory_board_logic.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include <algorithm>
#include <cmath>

namespace factory_board {

namespace {

// Gives one text per array entry, and an empty list when the value is absent or no array.
QStringList texts(const kjson::Value *list)
{
    QStringList out;
    if (const kjson::Array *array = kjson::arr(list)) {
        for (const kjson::Value &entry : *array)
            out.append(kjson::str(&entry));
    }
    return out;
}

} // namespace

Stage Stage::fromJson(const kjson::Object &json)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&Stage::key, "key"), kfield::text(&Stage::label, "label"),
        kfield::text(&Stage::status, "status"), kfield::isTrue(&Stage::problem, "problem")};
    Stage stage = kfield::read<Stage>(json, kFields);
    // The two people lists differ in shape: assigned holds plain values, active_people holds maps
    // with a name.
    stage.assigned = texts(kjson::at(json, "assigned"));
    for (const kjson::Object &person : kjson::objects(json, "active_people"))
        stage.active.append(kjson::str(person, "name"));
    return stage;
}

Card Card::fromJson(const kjson::Object &json)
{
    static constexpr auto kFields = std::tuple{kfield::integer(&Card::id, "id"),
                                               kfield::text(&Card::code, "code"),
                                               kfield::text(&Card::title, "title"),
                                               kfield::text(&Card::client, "client"),
                                               kfield::text(&Card::status, "status"),
                                               kfield::isTrue(&Card::overdue, "overdue"),
                                               kfield::isTrue(&Card::missing, "missing"),
                                               kfield::text(&Card::due, "due"),
                                               kfield::real(&Card::planned, "planned_minutes"),
                                               kfield::real(&Card::worked, "worked_minutes"),
                                               kfield::real(&Card::remaining, "remaining_minutes"),
                                               kfield::integer(&Card::required, "required"),
                                               kfield::integer(&Card::completed, "completed")};
    Card card = kfield::read<Card>(json, kFields);
    QStringList words{card.code, card.title, card.client};
    for (const kjson::Object &entry : kjson::objects(json, "stages")) {
        Stage stage = Stage::fromJson(entry);
        // The words are taken before the stage is moved into the card, because afterwards its
        // texts are no longer dependable.
        words.append(stage.label);
        words.append(stage.assigned);
        words.append(stage.active);
        card.stages.append(std::move(stage));
    }
    // Lower case here lets passes lower only the needle and compare case-sensitively.
    card.searchText = words.join(QLatin1Char(' ')).toLower();
    return card;
}

QList<Card> cardsOf(const kjson::Object &payload)
{
    QList<Card> cards;
    cards.append(kfield::listOf<Card>(kjson::at(payload, "cards")));
    return cards;
}

bool passes(const Card &card, const Filters &filters)
{
    const QString &status = filters.status;
    // These two words test the card's flags, not its status text, so a card whose status reads
    // "overdue" still fails when the flag is false.
    if (status == u"overdue") {
        if (!card.overdue)
            return false;
    } else if (status == u"missing") {
        if (!card.missing)
            return false;
    } else if (status != u"all" && card.status != status) {
        return false;
    }
    if (filters.stage != u"all") {
        const bool open = std::any_of(card.stages.begin(), card.stages.end(), [&](const Stage &s) {
            return s.key == filters.stage && s.status != u"done";
        });
        if (!open)
            return false;
    }
    // A search of blanks alone trims to nothing and lets the card through.
    const QString needle = filters.search.trimmed().toLower();
    return needle.isEmpty() || card.searchText.contains(needle);
}

QList<Card> visible(const QList<Card> &cards, const Filters &filters)
{
    QList<Card> out;
    for (const Card &card : cards) {
        if (passes(card, filters))
            out.append(card);
    }
    return out;
}

// The result points into the card's own stage list, so it lasts only as long as that card exists
// with its stages unchanged.
const Stage *currentStage(const Card &card, const QHash<qint64, QString> &focus,
                          const QString &stageFilter)
{
    if (card.stages.isEmpty())
        return nullptr;
    const auto first = [&card](auto test) -> const Stage * {
        for (const Stage &stage : card.stages) {
            if (test(stage))
                return &stage;
        }
        return nullptr;
    };
    // A highlight wins even when its stage is done; one whose key the card no longer has falls
    // through to the next rule.
    const auto highlighted = focus.constFind(card.id);
    if (highlighted != focus.constEnd()) {
        if (const Stage *s = first([&](const Stage &x) { return x.key == *highlighted; }))
            return s;
    }
    if (stageFilter != u"all") {
        if (const Stage *s = first([&](const Stage &x) { return x.key == stageFilter; }))
            return s;
    }
    if (const Stage *s = first([](const Stage &x) { return x.status == u"in_progress"; }))
        return s;
    if (const Stage *s = first([](const Stage &x) { return x.status == u"paused"; }))
        return s;
    if (const Stage *s = first([](const Stage &x) { return x.status != u"done"; }))
        return s;
    return &card.stages.constFirst();
}

void rotate(const QList<Card> &shown, QHash<qint64, QString> &focus, const QString &stageFilter)
{
    if (stageFilter != u"all")
        return;
    for (const Card &card : shown) {
        QStringList open;
        for (const Stage &stage : card.stages) {
            if (stage.status != u"done")
                open.append(stage.key);
        }
        // With fewer than two open stages there is nothing to alternate, and an existing highlight
        // stays as it is.
        if (open.size() < 2)
            continue;
        const Stage *current = currentStage(card, focus, stageFilter);
        // With open stages a, b, c and b current, at is 1 and c comes next; from c, (2 + 1) % 3
        // leads back to a. A current stage that is done is not in the list, so -1 leads to the
        // first open one.
        const qsizetype at = current ? open.indexOf(current->key) : -1;
        focus[card.id] = open[(at + 1) % open.size()];
    }
}

QList<std::pair<QString, QString>> stageKeys(const QList<Card> &cards)
{
    QList<std::pair<QString, QString>> out;
    // Maps a key to its position in the result, so a repeated key updates its label in place and
    // keeps its rank.
    QHash<QString, qsizetype> index;
    for (const Card &card : cards) {
        for (const Stage &stage : card.stages) {
            const auto found = index.constFind(stage.key);
            if (found != index.constEnd()) {
                out[*found].second = stage.label;
                continue;
            }
            index.insert(stage.key, out.size());
            out.append({stage.key, stage.label});
        }
    }
    return out;
}

QSize gridSize(qint64 columns, qint64 rows, QSizeF space, qreal windowWidth)
{
    const qreal rowSide = windowWidth >= 1700 ? 270 : 200;
    const auto fit = [](qint64 asked, qreal room, qreal side) {
        // The side already includes the gap of 12, and the last tile needs none, hence the added
        // 12. A width of 1268 gives 1280 / 320 = 4 columns, even if 6 are asked for.
        const qint64 most = qint64(std::floor((room + 12) / side));
        return int(std::max<qint64>(1, std::min(std::max<qint64>(1, asked), most)));
    };
    return {fit(columns, space.width(), 320), fit(rows, space.height(), rowSide)};
}

int pageCount(int count, int perPage)
{
    if (perPage < 1)
        perPage = 1;
    return std::max(1, (count + perPage - 1) / perPage);
}

int wrapPage(qint64 page, int pages)
{
    if (pages < 1)
        return 0;
    // The remainder keeps the sign of the page: -1 % 4 is -1, which becomes page 3.
    const qint64 at = page % pages;
    return int(at < 0 ? at + pages : at);
}

QList<Card> pageOf(const QList<Card> &cards, int page, int perPage)
{
    // Widened before multiplying so a large page number does not overflow int. The last page may
    // come out shorter than perPage.
    const qsizetype from = qsizetype(page) * perPage;
    if (from >= cards.size() || from < 0)
        return {};
    return cards.mid(from, perPage);
}

qint64 secondsLeft(qint64 idleMs, qint64 elapsedMs)
{
    const qint64 left = idleMs - elapsedMs;
    if (left <= 0)
        return 0;
    // Rounds up, so 4001 ms reads as 5 and the count reaches 0 only when the period is over.
    return (left + 999) / 1000;
}

double piecesShare(qint64 completed, qint64 required)
{
    if (required < 1)
        return 0;
    return std::clamp(double(completed) / double(required), 0.0, 1.0);
}

} // namespace factory_board
