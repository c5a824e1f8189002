/*
 * Turns the JSON maps of page blocks into plain value records, so that most kinds can be drawn
 * without looking at JSON again. `NativePageBlock::fromJson` reads the members that blocks of each
 * kind share, then branches on the type word and hands nested maps to the readers of the smaller
 * records. Stacks and grids call the same reader for their children, with a depth that bounds the
 * recursion. The readers share no state and report no errors: a member that cannot be used leaves
 * a default or an unset optional, which the drawing code tests.
 */
#include "screens/pages/model/native_page_blocks.h"
#include "core/json_fields.h"

#include <algorithm>
#include <cmath>

namespace area::pages {

// The text is taken by value because the leading "#" is cut from it. "#336699" becomes six digits
// and an opaque colour; "#80336699" becomes eight, with 0x80 (128) as its alpha.
std::optional<QColor> nativePageHexColor(QString hex)
{
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // The digit count picks the format, so a short form such as "#abc" gives none. Eight hex
    // digits are also the most that fit the 32-bit number below.
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    bool ok = false;
    const quint32 number = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Six digits leave the top byte zero, which `fromRgba` would take as fully transparent;
    // `fromRgb` ignores that byte and gives an opaque colour.
    if (hex.size() == 6)
        return QColor::fromRgb(number);
    return QColor::fromRgba(number);
}

namespace {

/// Whether a target has a `route` or `web_url` that is not empty.
bool linkedIn(const NativePageAction &target)
{
    // Only these two members count: an action with just a `url` or a `kind` does not make its tile
    // or card clickable.
    return !target.route.isEmpty() || !target.webUrl.isEmpty();
}

} // namespace

NativePageBadge NativePageBadge::fromJson(const kjson::Object &badge)
{
    // The values fill the struct by position, so they must keep the order of its fields. `color`
    // wins over `tone` here, the reverse of key figures and bars.
    return {
        kjson::plainStr(kjson::at(badge, "text")),
        kjson::plainStrOr(kjson::at(badge, "color"), kjson::plainStr(kjson::at(badge, "tone")))};
}

NativePageKpi NativePageKpi::fromJson(const kjson::Object &item)
{
    NativePageKpi out;
    out.icon = kjson::plainStr(kjson::at(item, "icon"));
    out.label = kjson::plainStr(kjson::at(item, "label"));
    out.value = kjson::plainStr(kjson::at(item, "value"));
    out.tone =
        kjson::plainStrOr(kjson::at(item, "tone"), kjson::plainStr(kjson::at(item, "color")));
    // The tile's own map doubles as its action map. The target has to be read first, since
    // `linked` is worked out from it.
    out.target = NativePageAction::fromJson(item);
    out.linked = linkedIn(out.target);
    return out;
}

NativePageBarItem NativePageBarItem::fromJson(const kjson::Object &item)
{
    NativePageBarItem out;
    out.label = kjson::plainStr(kjson::at(item, "label"));
    const kjson::Value *value = kjson::at(item, "value");
    out.display = kjson::plainStrOr(kjson::at(item, "display"), kjson::plainStr(value));
    const std::optional<double> number = kjson::number(value);
    // An infinite value must not get through: `npv::bars` scales the rows by the largest value,
    // and one infinity would shrink the finite ones to nothing.
    out.value = number && std::isfinite(*number) ? *number : 0.0;
    out.tone =
        kjson::plainStrOr(kjson::at(item, "tone"), kjson::plainStr(kjson::at(item, "color")));
    return out;
}

NativePageLegendItem NativePageLegendItem::fromJson(const kjson::Object &item)
{
    NativePageLegendItem out;
    out.label = kjson::plainStr(kjson::at(item, "label"));
    out.swatch = nativePageHexColor(kjson::plainStr(item, "color"));
    out.dashed = kjson::isTrue(kjson::at(item, "dashed"));
    const std::optional<double> count = kjson::number(kjson::at(item, "count"));
    // The range is checked before the cast because converting a double outside the range of
    // `qint64` is undefined. The limit lies just under 2^53, so whole numbers within it are exact.
    // 12.9 gives 12 and -2.7 gives -2; a NaN fails the comparison and leaves no count.
    if (count && std::fabs(*count) <= 9.0e15)
        out.count = qint64(std::trunc(*count));
    return out;
}

NativePageCard NativePageCard::fromJson(const kjson::Object &item)
{
    // Each entry ties a member to its JSON key and the way it is read. Members that need a
    // condition or a second value are filled by hand after `read`.
    static constexpr auto kFields =
        std::tuple{kfield::rule(&NativePageCard::title, "title", kjson::plainStr),
                   kfield::rule(&NativePageCard::icon, "icon", kjson::plainStr),
                   kfield::records(&NativePageCard::actions, "actions"),
                   kfield::rule(&NativePageCard::subtitle, "subtitle", kjson::plainStr),
                   kfield::rule(&NativePageCard::imageUrl, "image_url", kjson::plainStr),
                   kfield::rule(&NativePageCard::body, "body", kjson::plainStr),
                   kfield::isTrue(&NativePageCard::accentNone, "accent_none")};
    NativePageCard out = kfield::read<NativePageCard>(item, kFields);
    if (const kjson::Object *badge = kjson::obj(kjson::at(item, "badge")))
        out.badge = NativePageBadge::fromJson(*badge);
    if (const kjson::Array *meta = kjson::arr(kjson::at(item, "meta"))) {
        // Set before the entries are looked at, so an empty list still differs from a missing one.
        out.hasMeta = true;
        for (const kjson::Value &entry : *meta) {
            const kjson::Array *pair = entry.if_array();
            // The size test guards the two index reads. ["Weight", "12 kg", "x"] gives the pair
            // Weight and 12 kg, while ["Weight"] is dropped.
            if (pair && pair->size() >= 2)
                out.meta.append({kjson::plainStr(&(*pair)[0]), kjson::plainStr(&(*pair)[1])});
        }
    }
    out.target = NativePageAction::fromJson(item);
    out.linked = linkedIn(out.target);
    out.accent = nativePageHexColor(kjson::plainStr(item, "accent"));
    return out;
}

NativePageColumn NativePageColumn::fromJson(const kjson::Object &column)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&NativePageColumn::primary, "primary"),
                   kfield::isTrue(&NativePageColumn::wrap, "wrap"),
                   kfield::isTrue(&NativePageColumn::bold, "bold"),
                   kfield::maybeReal(&NativePageColumn::width, "width").numberOnly(),
                   kfield::rule(&NativePageColumn::key, "key", kjson::plainStr),
                   kfield::rule(&NativePageColumn::label, "label", kjson::plainStr),
                   kfield::rule(&NativePageColumn::kind, "kind", kjson::plainStr),
                   kfield::rule(&NativePageColumn::align, "align", kjson::plainStr),
                   kfield::rule(&NativePageColumn::sortKey, "sort_key", kjson::plainStr)};
    NativePageColumn out = kfield::read<NativePageColumn>(column, kFields);
    const kjson::Value *sortable = kjson::at(column, "sortable");
    // Only a literal false switches sorting off; a missing member, null, 0 or the text "false"
    // leaves the column sortable.
    out.sortable = !(sortable && sortable->is_bool() && !sortable->get_bool());
    // 2.9 becomes 2 and -3 becomes 0; without a number the member keeps its initial 1.
    if (const std::optional<double> flex = kjson::number(kjson::at(column, "flex")))
        out.flex = std::max<qint64>(0, qint64(*flex));
    return out;
}

QList<NativePageColumn> NativePageColumn::listOf(const QList<kjson::Object> &columns)
{
    QList<NativePageColumn> out;
    out.reserve(columns.size());
    for (const kjson::Object &column : columns)
        out.append(fromJson(column));
    return out;
}

NativePageIdentity NativePageIdentity::fromJson(const kjson::Object &block)
{
    // Trimming makes a payload of blanks empty, and `npv::identityQr` then shows the empty text
    // instead of a code.
    return {kjson::plainStr(kjson::at(block, "payload")).trimmed(),
            kjson::plainStr(kjson::at(block, "empty_text")),
            kjson::plainStr(kjson::at(block, "manual_label")),
            kjson::plainStr(kjson::at(block, "manual_code"))};
}

NativePageBlock NativePageBlock::fromJson(const kjson::Object &block, int depth)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&NativePageBlock::type, "type", kjson::plainStr),
                   kfield::rule(&NativePageBlock::title, "title", kjson::plainStr),
                   kfield::rule(&NativePageBlock::icon, "icon", kjson::plainStr),
                   kfield::isTrue(&NativePageBlock::collapsible, "collapsible"),
                   kfield::isTrue(&NativePageBlock::collapsed, "collapsed")};
    NativePageBlock out = kfield::read<NativePageBlock>(block, kFields);
    // A key of "" is still a key; only a missing or null one leaves the optional unset.
    if (const kjson::Value *key = kjson::at(block, "collapse_key"); key && !key->is_null())
        out.collapseKey = kjson::plainStr(key);
    const QString &type = out.type;
    if (type == u"stack" || type == u"grid") {
        const QList<kjson::Object> children = kjson::objects(kjson::at(block, "blocks"));
        // With a limit of 8, a container at depth 7 still reads its children, at depth 8. A
        // container at depth 8 sets `deep` and gets one blank record for each child map, so the
        // recursion ends however far the input nests.
        out.deep = depth + 1 > kNativeBlockDepth;
        for (const kjson::Object &child : children)
            out.children.append(out.deep ? NativePageBlock() : fromJson(child, depth + 1));
        if (const kjson::Value *weights = kjson::at(block, "weights"))
            out.weights = *weights;
    } else if (type == u"text") {
        out.body = kjson::plainStr(kjson::at(block, "body"));
    } else if (type == u"kpis") {
        out.kpis.append(kfield::listOf<NativePageKpi>(kjson::at(block, "items")));
    } else if (type == u"bars") {
        out.bars.append(kfield::listOf<NativePageBarItem>(kjson::at(block, "items")));
    } else if (type == u"legend") {
        out.legend.append(kfield::listOf<NativePageLegendItem>(kjson::at(block, "items")));
    } else if (type == u"cards") {
        out.cards.append(kfield::listOf<NativePageCard>(kjson::at(block, "items")));
        // Kept raw because `npv::cardColumns` turns it into a number at layout time. In a table
        // the same key holds the list of column maps instead.
        if (const kjson::Value *columns = kjson::at(block, "columns"))
            out.columns = *columns;
    } else if (type == u"fields") {
        for (const kjson::Object &item : kjson::objects(kjson::at(block, "items")))
            out.fields.append({kjson::plainStr(kjson::at(item, "label")),
                               kjson::plainStr(kjson::at(item, "value"))});
        out.stacked = kjson::plainStr(kjson::at(block, "layout")) == u"stacked";
        out.mobileStacked = kjson::isTrue(kjson::at(block, "mobile_stacked"));
    } else if (type == u"identity_qr") {
        out.identity = NativePageIdentity::fromJson(block);
    } else if (type == u"table") {
        // An empty text is kept apart from none, as with the collapse key.
        if (const kjson::Value *empty = kjson::at(block, "empty"); empty && !empty->is_null())
            out.emptyText = kjson::plainStr(empty);
        out.total = kjson::number(kjson::at(block, "total"));
        out.tableColumns = NativePageColumn::listOf(kjson::objects(kjson::at(block, "columns")));
    } else if (type == u"correspondence") {
        out.items = kjson::objects(kjson::at(block, "items"));
    }
    // Done for each type, so a block of an unknown kind still carries its frame and its map. The
    // blank records under a `deep` container have no source.
    out.source = block;
    return out;
}

} // namespace area::pages
