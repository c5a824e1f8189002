#include "screens/presentations/deck_model.h"

#include "screens/presentations/model/presentations_page.h"

#include <algorithm>
#include <cmath>

namespace {

DxPalette &currentPalette()
{
    static DxPalette palette;
    return palette;
}

const void *&currentOwner()
{
    static const void *owner = nullptr;
    return owner;
}

} // namespace

DxPalette DxPalette::fromJson(const kjson::Value *value)
{
    DxPalette palette;
    const kjson::Object *object = kjson::obj(value);
    if (!object)
        return palette;
    const auto take = [object](std::string_view key, QColor &field) {
        if (const std::optional<QColor> colour = hex(kjson::at(*object, key)))
            field = *colour;
    };
    take("accent", palette.accent);
    take("accent2", palette.accent2);
    take("deep", palette.deep);
    take("floor", palette.floor);
    take("hi", palette.hi);
    take("hi2", palette.hi2);
    return palette;
}

std::optional<QColor> DxPalette::hex(const kjson::Value *value)
{
    return dxlist::hexColour(value);
}

const DxPalette &DxPalette::current()
{
    return currentPalette();
}

void DxPalette::setCurrent(const DxPalette &palette, const void *owner)
{
    currentPalette() = palette;
    currentOwner() = owner;
}

void DxPalette::releaseCurrent(const void *owner)
{
    if (currentOwner() != owner)
        return;
    currentPalette() = DxPalette();
    currentOwner() = nullptr;
}

namespace dxdeck {

kjson::Object parseDeck(const kjson::Object &answer)
{
    const kjson::Object *inner = kjson::obj(kjson::at(answer, "presentation"));
    kjson::Object deck = inner ? *inner : answer;
    const std::optional<double> schema = kjson::number(kjson::at(deck, "schema_version"));
    if (!schema || (*schema != 1 && *schema != 2))
        throw DxDeckFormatError("Unsupported presentation schema");
    if (slides(deck).isEmpty())
        throw DxDeckFormatError("Empty presentation");
    return deck;
}

QList<kjson::Object> slides(const kjson::Object &deck)
{
    return kjson::objects(kjson::at(deck, "slides"));
}

QStringList languages(const kjson::Object &deck)
{
    const kjson::Array *list = kjson::arr(kjson::at(deck, "languages"));
    if (!list)
        return {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")};
    QStringList codes;
    for (const kjson::Value &entry : *list)
        codes.append(kjson::textOrJson(&entry));
    return codes;
}

QString revision(const kjson::Object &deck)
{
    const kjson::Value *tag = kjson::at(deck, "revision");
    if (!tag || tag->is_null())
        tag = kjson::at(deck, "generated_at");
    return kjson::textOrJson(tag);
}

QString effect(const kjson::Object &deck)
{
    const kjson::Value *value = kjson::at(deck, "effect");
    const QString name = value && value->is_string() ? kjson::str(value) : QString();
    return kEffects.contains(name) ? name : QStringLiteral("grid");
}

QString languageFor(const QStringList &deckLanguages, const QString &current)
{
    if (deckLanguages.isEmpty() || deckLanguages.contains(current))
        return current;
    return deckLanguages.contains(u"en") ? QStringLiteral("en") : deckLanguages.first();
}

double seconds(const kjson::Object &slide)
{
    bool ok = false;
    double value = kjson::str(kjson::at(slide, "duration")).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = 14;
    return std::clamp(value, 3.0, 180.0);
}

} // namespace dxdeck
