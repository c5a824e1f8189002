/*
 * Turns a deck's JSON into value types in one pass, so that showing it needs no more JSON. The
 * player's entry point picks the deck object and checks its schema and slides; between the two
 * checks it hands over to the plain deck read, which passes each nested part to that part's own
 * reader. Texts and media keep every language they came in, and const methods choose one on
 * demand, so a change of language needs no new read. Collecting asset addresses stands apart from
 * this: it walks the raw JSON and builds none of the types.
 */
#include "screens/presentations/model/deck_page.h"
#include "core/json_fields.h"

#include "screens/presentations/model/presentations_page.h"

#include <QSet>

#include <algorithm>
#include <cmath>

DxLocal DxLocal::fromJson(const kjson::Value *value)
{
    DxLocal local;
    // Missing and null end up the same: not present, with empty text in every language.
    if (!value || value->is_null())
        return local;
    local.m_present = true;
    // The two flags keep what the text alone can't tell: a null from an empty string, and a list
    // or map from a string that looks like JSON.
    const auto entryOf = [](const kjson::Value &entry) {
        return Entry{kjson::textOrJson(&entry), entry.is_null(),
                     entry.is_object() || entry.is_array()};
    };
    // Filled for a map too, but the readers look at `m_map` first and use this only for a value
    // that is no map.
    local.m_plain = entryOf(*value);
    if (const kjson::Object *map = kjson::obj(value)) {
        local.m_map = true;
        for (const auto &entry : *map)
            local.m_entries.insert(kjson::qstr(entry.key()), entryOf(entry.value()));
    }
    return local;
}

QString DxLocal::in(const QString &lang) const
{
    if (!m_present)
        return {};
    if (!m_map)
        return m_plain.text;
    // Only the key's presence counts here. With {"en": null, "pt": "Olá"} and `lang` "jp", the
    // search stops at the null "en" and never reaches "pt"; `listText` would go on to "Olá".
    for (const QString &code : {lang, QStringLiteral("en"), QStringLiteral("pt")}) {
        if (const auto found = m_entries.constFind(code); found != m_entries.constEnd())
            return found->text;
    }
    return {};
}

QString DxLocal::listText(const QString &lang) const
{
    if (!m_present)
        return {};
    if (!m_map)
        return m_plain.container ? QString() : m_plain.text;
    for (const QString &code :
         {lang, QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("jp")}) {
        // A null entry is passed over, but a list or map ends the search with the empty text:
        // {"en": ["a"], "pt": "Olá"} asked for "en" reads empty, not "Olá".
        if (const auto found = m_entries.constFind(code);
            found != m_entries.constEnd() && !found->null)
            return found->container ? QString() : found->text;
    }
    return {};
}

DxCard DxCard::fromJson(const kjson::Object &card)
{
    const auto local = [&card](std::string_view key) {
        return DxLocal::fromJson(kjson::at(card, key));
    };
    // Filled by position, so this order must match the order of the members in `DxCard`. All are
    // `DxLocal`, so a swapped pair would still compile.
    return {local("title"),  local("text"),  local("prefix"),      local("value"),
            local("suffix"), local("label"), local("source_label")};
}

namespace {

QList<DxCard> cardsOf(const kjson::Value *value)
{
    QList<DxCard> cards;
    cards.append(kfield::listOf<DxCard>(value));
    return cards;
}

QList<DxProduct> productsOf(const kjson::Value *value)
{
    QList<DxProduct> products;
    products.append(kfield::listOf<DxProduct>(value));
    return products;
}

/// A map's entries as text, or none when the value is no map.
std::optional<QHash<QString, QString>> textsOf(const kjson::Value *value)
{
    const kjson::Object *map = kjson::obj(value);
    if (!map)
        return std::nullopt;
    QHash<QString, QString> texts;
    // Null entries are kept, so `DxProduct::local` finds their language and replaces the plain
    // address with them.
    for (const auto &entry : *map)
        texts.insert(kjson::qstr(entry.key()), kjson::textOrJson(&entry.value()));
    return texts;
}

/// A member's text when it is there and not null.
std::optional<QString> presentText(const kjson::Value *value)
{
    // An empty string counts as given: the result then holds an empty text, which callers can tell
    // from none.
    if (!value || value->is_null())
        return std::nullopt;
    return kjson::textOrJson(value);
}

} // namespace

DxProduct DxProduct::fromJson(const kjson::Object &product)
{
    // Pairs each plain text member with its JSON key. Members that need a map, a list or a
    // `DxLocal` are filled one by one after this read, which creates the object.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&DxProduct::slug, "slug"),
                   kfield::anyText(&DxProduct::name, "name"),
                   kfield::anyText(&DxProduct::logo, "logo"),
                   kfield::anyText(&DxProduct::poster, "poster"),
                   kfield::anyText(&DxProduct::preview, "preview"),
                   kfield::anyText(&DxProduct::url, "url"),
                   kfield::anyText(&DxProduct::couponUrl, "coupon_url")};
    DxProduct out = kfield::read<DxProduct>(product, kFields);
    out.previews = textsOf(kjson::at(product, "previews"));
    out.posters = textsOf(kjson::at(product, "posters"));
    out.description = DxLocal::fromJson(kjson::at(product, "description"));
    out.solves = DxLocal::fromJson(kjson::at(product, "solves"));
    out.forWhom = DxLocal::fromJson(kjson::at(product, "for_whom"));
    const kjson::Object proof = kjson::object(kjson::at(product, "proof"));
    out.proofValue = presentText(kjson::at(proof, "value"));
    out.proofLabel = DxLocal::fromJson(kjson::at(proof, "label"));
    if (const kjson::Array *features = kjson::arr(kjson::at(product, "features"))) {
        // Null entries are appended too, as texts that are not present, so the list keeps the
        // length and order of the JSON.
        for (const kjson::Value &entry : *features)
            out.features.append(DxLocal::fromJson(&entry));
    }
    return out;
}

// Call this on the product as read, not on an earlier result. With `previews` holding only "pt",
// `local("pt")` overwrites `preview`, and `local("en")` on that result finds no entry and keeps
// the "pt" address.
DxProduct DxProduct::local(const QString &lang) const
{
    DxProduct out = *this;
    if (previews && previews->contains(lang))
        out.preview = previews->value(lang);
    if (posters && posters->contains(lang))
        out.poster = posters->value(lang);
    return out;
}

DxSlide DxSlide::fromJson(const kjson::Object &slide)
{
    DxSlide out;
    const kjson::Value *type = kjson::at(slide, "type");
    if (type && !type->is_null())
        out.type = kjson::textOrJson(type);
    out.plainType = kjson::str(type);
    out.id = presentText(kjson::at(slide, "id"));
    bool ok = false;
    double seconds = kjson::str(kjson::at(slide, "duration")).trimmed().toDouble(&ok);
    // "nan" and "inf" parse as numbers, and `std::clamp` would let a NaN through, so they take the
    // default as well. Thus "abc" gives 14, "1" gives 3 and "600" gives 180.
    if (!ok || !std::isfinite(seconds))
        seconds = 14;
    out.seconds = std::clamp(seconds, 3.0, 180.0);
    out.kicker = DxLocal::fromJson(kjson::at(slide, "kicker"));
    out.title = DxLocal::fromJson(kjson::at(slide, "title"));
    out.subtitle = DxLocal::fromJson(kjson::at(slide, "subtitle"));
    out.items = cardsOf(kjson::at(slide, "items"));
    out.steps = cardsOf(kjson::at(slide, "steps"));
    // Needs `items` to be read already. The test is on the cards read, so a `steps` list without a
    // single map falls back too.
    if (out.steps.isEmpty())
        out.steps = out.items;
    out.metrics = cardsOf(kjson::at(slide, "metrics"));
    // An empty `products` list is stored as an empty list, which differs from none: the slide then
    // has its own products, and there are zero of them.
    if (const kjson::Value *own = kjson::at(slide, "products"); own && !own->is_null())
        out.products = productsOf(own);
    out.product = DxProduct::fromJson(kjson::object(kjson::at(slide, "product")));
    const kjson::Value *qr = kjson::at(slide, "qr");
    QList<kjson::Object> entries;
    if (qr && qr->is_array())
        entries = kjson::objects(qr);
    else if (const kjson::Object *one = kjson::obj(qr))
        entries = {*one};
    // Entries without a `url` or `label` are kept as well, so users of `qr` must expect empty
    // addresses.
    for (const kjson::Object &entry : entries)
        out.qr.append({kjson::textOrJson(kjson::at(entry, "url")),
                       DxLocal::fromJson(kjson::at(entry, "label"))});
    out.qrUrl = presentText(kjson::at(slide, "qr_url"));

    const kjson::Object *media = kjson::obj(kjson::at(slide, "media"));
    if (media) {
        const kjson::Value *native = kjson::at(*media, "model_native");
        out.modelInMedia =
            !kjson::textOrJson(native ? native : kjson::at(*media, "model")).isEmpty();
        const auto choiceOf = [](const kjson::Value &value) {
            Choice choice{kjson::textOrJson(&value), value.is_null(), std::nullopt};
            if (const kjson::Array *list = kjson::arr(&value)) {
                // Created before the loop so that an empty list is still a list; for a value that
                // is no list it stays none, which `media` checks for "images".
                choice.list.emplace();
                for (const kjson::Value &entry : *list)
                    choice.list->append(kjson::textOrJson(&entry));
            }
            return choice;
        };
        for (const auto &entry : *media) {
            MediaValue value;
            // Kept for maps too, since `media` returns it for a map without the language keys it
            // looks for.
            value.self = choiceOf(entry.value());
            if (const kjson::Object *map = kjson::obj(&entry.value())) {
                value.map = true;
                for (const auto &inner : *map)
                    value.entries.insert(kjson::qstr(inner.key()), choiceOf(inner.value()));
            }
            out.m_media.append({kjson::qstr(entry.key()), std::move(value)});
        }
    }
    return out;
}

DxMedia DxSlide::media(const QString &lang) const
{
    // Gives a pointer into `m_media`, valid while the slide is unchanged, or null when the map has
    // language keys but each entry tried is null or missing.
    const auto pick = [&lang](const MediaValue &value) -> const Choice * {
        if (!value.map)
            return &value.self;
        // "jp" alone doesn't mark a map as one per language: {"jp": "/a"} asked for "en" stands as
        // its JSON text, while asked for "jp" it gives "/a".
        if (!value.entries.contains(lang) && !value.entries.contains(QStringLiteral("en")) &&
            !value.entries.contains(QStringLiteral("pt")))
            return &value.self;
        for (const QString &code :
             {lang, QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("jp")}) {
            if (const auto found = value.entries.constFind(code);
                found != value.entries.constEnd() && !found->null)
                return &*found;
        }
        return nullptr;
    };
    DxMedia out;
    std::optional<QString> native;
    for (const auto &[key, value] : m_media) {
        const Choice *choice = pick(value);
        if (!choice || choice->null)
            continue;
        // Cleared for a key without a field in `DxMedia` too, and for an address that is an empty
        // text.
        out.empty = false;
        if (key == u"image")
            out.image = choice->text;
        else if (key == u"video") {
            out.video = choice->text;
            out.hasVideo = true;
        } else if (key == u"gif") {
            out.gif = choice->text;
            out.hasGif = true;
        } else if (key == u"model")
            out.model = choice->text;
        else if (key == u"model_native")
            native = choice->text;
        else if (key == u"images" && choice->list) {
            for (const QString &address : *choice->list) {
                if (!address.isEmpty())
                    out.images.append(address);
            }
        }
    }
    // Applied after the loop, so it wins over `model` whichever comes first in the JSON, even when
    // its text is empty.
    if (native)
        out.model = *native;
    return out;
}

QString DxCoupon::scanText(const QString &lang) const
{
    // Chosen by presence, not by language: a `scan_all` with only "jp" asked for "en" gives the
    // empty text and doesn't fall back to `scan`.
    return (scanAll.present() ? scanAll : scan).in(lang);
}

DxCoupon DxCoupon::fromJson(const kjson::Object &coupon)
{
    const auto local = [&coupon](std::string_view key) {
        return DxLocal::fromJson(kjson::at(coupon, key));
    };
    return {kjson::textOrJson(kjson::at(coupon, "code")), local("band"), local("terms"),
            local("scan"), local("scan_all")};
}

namespace {

/// Adds the "/assets/" texts of `value` and everything inside it, each once.
void addAsset(const kjson::Value *value, QStringList &out, QSet<QString> &seen, int depth = 0)
{
    // Bounds the recursion. The starting value has depth 0, so values at depth 64 are still read
    // and those at 65 are dropped.
    if (!value || depth > 64)
        return;
    if (value->is_string()) {
        const QString text = kjson::str(value);
        // The set answers whether a text was met before, while the list keeps the order of first
        // occurrence.
        if (text.startsWith(QLatin1String("/assets/")) && !seen.contains(text)) {
            seen.insert(text);
            out.append(text);
        }
    } else if (value->is_object()) {
        for (const auto &entry : value->as_object())
            addAsset(&entry.value(), out, seen, depth + 1);
    } else if (value->is_array()) {
        for (const kjson::Value &entry : value->as_array())
            addAsset(&entry, out, seen, depth + 1);
    }
}

} // namespace

namespace dxdeck {

QStringList assetsOf(const kjson::Object &deck)
{
    QStringList out;
    QSet<QString> seen;
    const kjson::Value *assets = kjson::at(deck, "assets");
    // What counts is that the list has entries, not that they are assets: ["x"] adds nothing, yet
    // the brand and slides are still not searched.
    if (assets && assets->is_array() && !assets->as_array().empty()) {
        addAsset(assets, out, seen);
    } else {
        if (const kjson::Value *brand = kjson::at(deck, "brand"); brand && brand->is_object())
            addAsset(kjson::at(brand->as_object(), "logo"), out, seen);
        for (const kjson::Object &slide : kjson::objects(kjson::at(deck, "slides"))) {
            addAsset(kjson::at(slide, "media"), out, seen);
            // Either key may hold a list or a single map; both are brought to a list of maps so
            // that one loop serves them.
            for (const char *key : {"product", "products"}) {
                const kjson::Value *value = kjson::at(slide, key);
                if (!value)
                    continue;
                QList<kjson::Object> products;
                if (value->is_array())
                    products = kjson::objects(value);
                else if (value->is_object())
                    products.append(value->as_object());
                for (const kjson::Object &product : products) {
                    for (const char *field : {"logo", "preview", "poster", "previews", "posters"})
                        addAsset(kjson::at(product, field), out, seen);
                }
            }
        }
    }
    // Runs after both branches, so these addresses are added even when the deck has its own
    // `assets` list.
    for (const kjson::Object &product : kjson::objects(kjson::at(deck, "products"))) {
        addAsset(kjson::at(product, "logo"), out, seen);
        addAsset(kjson::at(product, "poster"), out, seen);
    }
    return out;
}

QString languageFor(const QStringList &deckLanguages, const QString &current)
{
    if (deckLanguages.isEmpty() || deckLanguages.contains(current))
        return current;
    // `first()` needs a list with entries, which the test above ensures. For "pt", "jp" asked for
    // "en" this gives "pt"; for "pt", "en" asked for "jp" it gives "en".
    return deckLanguages.contains(u"en") ? QStringLiteral("en") : deckLanguages.first();
}

} // namespace dxdeck

DxDeckPage DxDeckPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object *inner = kjson::obj(kjson::at(answer, "presentation"));
    // Refers into `answer` without a copy, so `answer` must outlive the reads below.
    const kjson::Object &deck = inner ? *inner : answer;
    const std::optional<double> schema = kjson::number(kjson::at(deck, "schema_version"));
    if (!schema || (*schema != 1 && *schema != 2))
        throw DxDeckFormatError("Unsupported presentation schema");
    DxDeckPage page = fromDeck(deck);
    // Tested on the slides read, so a `slides` list of texts alone is refused like an empty one.
    if (page.slides.isEmpty())
        throw DxDeckFormatError("Empty presentation");
    return page;
}

DxDeckPage DxDeckPage::fromDeck(const kjson::Object &deck)
{
    DxDeckPage page;
    // An empty list stays empty and doesn't get the default languages; `dxdeck::languageFor` then
    // keeps the language asked for.
    if (const kjson::Array *list = kjson::arr(kjson::at(deck, "languages"))) {
        for (const kjson::Value &entry : *list)
            page.languages.append(kjson::textOrJson(&entry));
    } else {
        page.languages = {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")};
    }
    const kjson::Value *tag = kjson::at(deck, "revision");
    if (!tag || tag->is_null())
        tag = kjson::at(deck, "generated_at");
    page.revision = kjson::textOrJson(tag);
    const kjson::Value *effect = kjson::at(deck, "effect");
    const QString name = effect && effect->is_string() ? kjson::str(effect) : QString();
    // The match is exact and case-sensitive, so "Sparks" becomes "grid".
    page.effect = dxdeck::kEffects.contains(name) ? name : QStringLiteral("grid");

    const kjson::Object palette = kjson::object(kjson::at(deck, "palette"));
    // Filled by position: the six colours share one type, so their order must follow
    // `DxDeckColours`.
    page.colours = {dxlist::hexColour(kjson::str(palette, "accent")),
                    dxlist::hexColour(kjson::str(palette, "accent2")),
                    dxlist::hexColour(kjson::str(palette, "deep")),
                    dxlist::hexColour(kjson::str(palette, "floor")),
                    dxlist::hexColour(kjson::str(palette, "hi")),
                    dxlist::hexColour(kjson::str(palette, "hi2"))};

    // Tests only that the member is there, unlike `presentText`, so null gives an empty text that
    // counts as set.
    if (const kjson::Value *eyebrow = kjson::at(deck, "eyebrow"))
        page.eyebrow = kjson::textOrJson(eyebrow);
    const kjson::Object brand = kjson::object(kjson::at(deck, "brand"));
    page.brandLogo = kjson::textOrJson(kjson::at(brand, "logo"));
    if (const kjson::Value *name = kjson::at(brand, "name"))
        page.brandName = kjson::textOrJson(name);
    if (const kjson::Object *labels = kjson::obj(kjson::at(deck, "labels"))) {
        for (const auto &language : *labels) {
            const kjson::Object *texts = kjson::obj(&language.value());
            if (!texts)
                continue;
            QHash<QString, QString> own;
            for (const auto &text : *texts) {
                // Leaving nulls out makes a lookup miss the label instead of finding an empty one.
                // A language whose labels are all null still gets its empty map.
                if (!text.value().is_null())
                    own.insert(kjson::qstr(text.key()), kjson::textOrJson(&text.value()));
            }
            page.labels.insert(kjson::qstr(language.key()), std::move(own));
        }
    }

    const kjson::Object contact = kjson::object(kjson::at(deck, "contact"));
    page.contact = {kjson::textOrJson(kjson::at(contact, "website")),
                    presentText(kjson::at(contact, "display")),
                    kjson::textOrJson(kjson::at(contact, "phone")),
                    kjson::textOrJson(kjson::at(contact, "qr_url"))};
    if (const kjson::Object *coupon = kjson::obj(kjson::at(deck, "coupon"))) {
        page.couponUrl = kjson::textOrJson(kjson::at(*coupon, "url"));
        // The coupon is read in full first and kept only if it has a code; the address above is
        // stored either way.
        if (DxCoupon read = DxCoupon::fromJson(*coupon); !read.code.isEmpty())
            page.coupon = std::move(read);
    }
    page.metrics = cardsOf(kjson::at(deck, "metrics"));
    page.products = productsOf(kjson::at(deck, "products"));
    page.slides.append(kfield::listOf<DxSlide>(kjson::at(deck, "slides")));
    return page;
}
