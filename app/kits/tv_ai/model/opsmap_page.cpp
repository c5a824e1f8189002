/*
 * Turns the server's map answer and live answer into plain records, with strict checks first and
 * lenient reading after. strictMaps rejects a malformed node, link or event list by throwing
 * before any record is filled, so a caller gets a whole page or none. Blocks inside the live state
 * are read with defaults, so a missing one leaves empty fields. The helpers at the top settle how
 * identifiers, counts and figures look as text, and both page readers share them. Nothing is kept
 * between calls.
 */
#include "kits/tv_ai/model/opsmap_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

namespace aiopsmap {

namespace {

// What an identifier the server left out reads as, so that it is still a key of its own.
const QString kNull = QStringLiteral("null");

// The shortest decimal form of a number that round-trips.
QString shortest(double value)
{
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so 64 leaves room and the error branch is a fallback.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return QString::number(value, 'g', 17);
    // std::to_chars writes no terminating zero, so the length has to come from end.
    return QString::fromLatin1(buffer.data(), qsizetype(end - buffer.data()));
}

// Every entry of a list member as a map: none when absent or null; `KShapeError` when the
// member is no list or an entry is no map.
QList<kjson::Object> strictMaps(const kjson::Object &answer, const char *key)
{
    std::optional<QList<kjson::Object>> list = kjson::objectList(answer, key);
    // The converted list is compared with the raw array: three entries of which two convert give 2
    // against 3 and throw, so a map never loads with nodes silently missing.
    const kjson::Array *raw = kjson::arr(kjson::at(answer, key));
    if (!list || (raw && qsizetype(raw->size()) != list->size()))
        throw KShapeError(std::string("not a list of objects: ") + key);
    return std::move(*list);
}

// A count as written, "0" when it reads empty (absent or blank).
QString countShown(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QStringList textForms(const kjson::Value *list)
{
    QStringList out;
    if (const kjson::Array *items = kjson::arr(list)) {
        // A null item becomes "null" instead of being dropped, so the result keeps the length and
        // positions of the list.
        for (const kjson::Value &item : *items)
            out.append(kjson::textOrJsonOr(&item, kNull));
    }
    return out;
}

// A node's figure in a short form: numbers (or texts holding only a plain decimal) of a
// thousand or more as "1.5k" / "12k", of a million or more as "1.2M" / "12M", whole numbers
// without decimals, other numbers in their shortest form; anything else as its text ("null" for
// none).
QString compactFigure(const kjson::Value *value)
{
    const QString text = kjson::textOrJsonOr(value, kNull);
    if (value && value->is_string()) {
        static const QRegularExpression kPlain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (!kPlain.match(text).hasMatch())
            return text;
    }
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return text;
    if (n >= 1'000'000) {
        // 1,240,000 gives "1.2M" and 12,400,000 gives "12M": the decimal goes from ten million up.
        const double m = n / 1'000'000;
        return QString::number(m, 'f', n < 10'000'000 ? 1 : 0) + u'M';
    }
    if (n >= 1'000) {
        // 1,540 gives "1.5k" and 12,400 gives "12k". Negative numbers reach neither branch, so
        // -5000 is shown in full.
        const double k = n / 1'000;
        return QString::number(k, 'f', n < 10'000 ? 1 : 0) + u'k';
    }
    // The bound keeps the cast to qint64 in range and exact. Large positive numbers have returned
    // above, so it matters for large negative ones.
    if (n == std::trunc(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return shortest(n);
}

} // namespace

QString LocalText::in(const QString &lang) const
{
    if (!isMap)
        return plain;
    // The order of the list is the order of preference. When lang is itself "pt" or "en" that code
    // is looked up twice, with the same result.
    for (const QString &code : {lang, QStringLiteral("pt"), QStringLiteral("en")}) {
        const auto found = byLang.constFind(code);
        if (found != byLang.cend())
            return *found;
    }
    return {};
}

LocalText LocalText::fromJson(const kjson::Value *value)
{
    LocalText out;
    if (const kjson::Object *map = kjson::obj(value)) {
        out.isMap = true;
        for (const auto &entry : *map) {
            // A null member is left out so that the language fallback can work: with "pt" null and
            // "en" set, in("pt") finds no entry and goes on to the English text.
            if (!entry.value().is_null())
                out.byLang.insert(kjson::qstr(entry.key()), kjson::textOrJson(&entry.value()));
        }
        return out;
    }
    out.plain = kjson::textOrJson(value);
    return out;
}

OpsNodeRecord OpsNodeRecord::fromJson(const kjson::Object &node)
{
    OpsNodeRecord out;
    out.id = kjson::textOrJsonOr(node, "id", kNull);
    out.level = kjson::textOrJsonOr(node, "level", kNull);
    out.root = kjson::str(node, "kind") == u"root";
    out.inUse = kjson::isTrue(node, "in_use");
    out.status = kjson::textOrJsonOr(node, "status", QStringLiteral("ok"));
    out.label = LocalText::fromJson(kjson::at(node, "label"));
    out.desc = LocalText::fromJson(kjson::at(node, "desc"));
    out.value = kjson::textOrJson(node, "value");
    // compactFigure answers "null" for a missing value, so without this test a node with no figure
    // would show that word.
    if (!out.value.isEmpty())
        out.valueShort = compactFigure(kjson::at(node, "value"));
    out.unit = kjson::textOrJson(node, "unit");
    if (const kjson::Object *meta = kjson::obj(kjson::at(node, "meta"))) {
        for (const auto &entry : *meta) {
            QString key = kjson::qstr(entry.key());
            // Blanks become underscores before the key is stored, so "last run" is kept as
            // "last_run" and lookups must use that form.
            key.replace(u' ', u'_');
            const kjson::Value &v = entry.value();
            out.meta.append(
                {key, v.is_object() || v.is_array() ? QString() : kjson::textOrJson(&v)});
        }
    }
    return out;
}

OpsMapPage OpsMapPage::fromJson(const kjson::Object &answer)
{
    OpsMapPage out;
    // Both lists are checked before any node is converted, so a bad links member fails the whole
    // map.
    const QList<kjson::Object> nodes = strictMaps(answer, "nodes");
    const QList<kjson::Object> links = strictMaps(answer, "links");
    out.nodes.reserve(nodes.size());
    for (const kjson::Object &node : nodes)
        out.nodes.append(OpsNodeRecord::fromJson(node));
    out.links.reserve(links.size());
    for (const kjson::Object &link : links) {
        out.links.append({kjson::textOrJsonOr(link, "source", kNull),
                          kjson::textOrJsonOr(link, "target", kNull),
                          kjson::textOrJsonOr(link, "kind", QStringLiteral("tree"))});
    }
    if (const kjson::Array *offline = kjson::arr(kjson::at(answer, "offline")))
        out.offline = qsizetype(offline->size());
    return out;
}

OpsEvent OpsEvent::fromJson(const kjson::Object &event)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&OpsEvent::kind, "kind"),
                                               kfield::anyText(&OpsEvent::label, "lbl"),
                                               kfield::maybeReal(&OpsEvent::n, "n").numberOnly()};
    OpsEvent out = kfield::read<OpsEvent>(event, kFields);
    out.key = kjson::textOrJsonOr(event, "k", kNull);
    out.hasKind = kjson::has(event, "kind");
    out.t = kjson::number(event, "t").value_or(0);
    const std::optional<double> big = kjson::number(event, "big");
    // Only the number 1 counts: 2 leaves the event small, and so does a text "1".
    out.big = big.value_or(0) == 1;
    const kjson::Value *path = kjson::at(event, "path");
    if (path && path->is_array())
        out.path = textForms(path);
    // Each test pairs "the member is there" with "it could not be read". An event without n stays
    // playable, while one whose n is the text "3" does not.
    out.playable = !(kjson::has(event, "path") && !out.path) &&
                   !(kjson::has(event, "big") && !big) && !(kjson::has(event, "n") && !out.n);
    return out;
}

OpsLivePage OpsLivePage::fromJson(const kjson::Object &answer)
{
    OpsLivePage out;
    const QList<kjson::Object> events = strictMaps(answer, "events");
    // An absent total leaves the default 0, while one that is there but no number stops the read.
    if (kjson::has(answer, "total")) {
        const std::optional<double> total = kjson::number(answer, "total");
        if (!total)
            throw KShapeError("not a number: total");
        out.total = *total;
    }
    out.events.reserve(events.size());
    for (const kjson::Object &event : events)
        out.events.append(OpsEvent::fromJson(event));

    // A missing block reads as an empty map, so the nested lookups below need no checks of their
    // own.
    const kjson::Object &state = kjson::mapRef(answer, "state");
    out.thinking = textForms(kjson::at(state, "thinking"));
    const kjson::Object &cascade = kjson::mapRef(state, "cascade");
    out.inUse = kjson::textOrJson(cascade, "in_use");
    for (const kjson::Object &account : kjson::objects(kjson::at(cascade, "accounts"))) {
        out.accounts.append({kjson::textOrJson(account, "label"),
                             kjson::textOrJson(account, "engine_id"),
                             kjson::isTrue(account, "exhausted")});
    }
    const kjson::Object &resolver = kjson::mapRef(state, "resolver");
    if (const kjson::Array *working = kjson::arr(kjson::at(resolver, "working")))
        out.resolverWorking = qsizetype(working->size());
    out.resolverWorkers = countShown(kjson::textOrJson(resolver, "workers"));
    out.resolverQueue = countShown(kjson::textOrJson(resolver, "queue"));
    out.resolverToday = countShown(kjson::textOrJson(resolver, "today"));
    const kjson::Object &ops = kjson::mapRef(state, "ops");
    if (const kjson::Array *running = kjson::arr(kjson::at(ops, "running"))) {
        // An entry that is no map still appends an empty OpsRun, so the length of running matches
        // the server's list.
        for (const kjson::Value &item : *running) {
            const kjson::Object *run = kjson::obj(&item);
            out.running.append(run ? OpsRun{kjson::textOrJson(*run, "name"),
                                            kjson::textOrJson(*run, "model"),
                                            kjson::number(*run, "started")}
                                   : OpsRun{});
        }
    }
    out.opsToday = countShown(kjson::textOrJson(ops, "today"));
    out.vibeRuns = countShown(kjson::textOrJson(kjson::mapRef(state, "velia"), "vibe_runs"));
    const kjson::Object &counts = kjson::mapRef(answer, "counts");
    out.veliaEvents =
        kjson::number(counts, "velia").value_or(0) + kjson::number(counts, "ocr").value_or(0);
    if (const kjson::Array *hist = kjson::arr(kjson::at(answer, "hist"))) {
        // A bar that is no number becomes 0 rather than being skipped, since dropping it would
        // shift every later bar against histBig.
        for (const kjson::Value &bar : *hist)
            out.hist.append(std::max(0.0, kjson::number(&bar).value_or(0)));
    }
    if (const kjson::Array *big = kjson::arr(kjson::at(answer, "hist_big"))) {
        for (const kjson::Value &bar : *big)
            out.histBig.append(kjson::number(&bar).value_or(0) > 0);
    }
    return out;
}

} // namespace aiopsmap
