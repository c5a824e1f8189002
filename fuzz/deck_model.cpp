// A deck from the server, as JSON: the player's check, its slides' lengths, its languages,
// revision and effect, its palette, and what each slide shows (language texts, media, body,
// QR codes, coupon), over whatever shape the text has.
#include "screens/presentations/deck_model.h"
#include "core/json.h"
#include "screens/presentations/slide_rules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed)
        return 0;
    (void)DxPalette::fromJson(&*parsed);
    const kjson::Object *object = kjson::obj(&*parsed);
    if (!object)
        return 0;
    (void)DxPalette::fromJson(kjson::at(*object, "palette"));
    try {
        const kjson::Object deck = dxdeck::parseDeck(*object);
        for (const kjson::Object &slide : dxdeck::slides(deck)) {
            (void)dxdeck::seconds(slide);
            for (const QString &lang : {QStringLiteral("pt"), QStringLiteral("jp")}) {
                const kjson::Object media = dxslide::media(slide, lang);
                (void)dxslide::body(dxslide::type(slide), media);
                (void)dxText(kjson::at(slide, "title"), lang);
                (void)dxslide::pick(kjson::at(slide, "title"), lang);
                const QList<dxslide::Qr> codes = dxslide::qrList(slide, deck, lang, lang);
                (void)dxslide::qrLayout(int(codes.size()), 300, 200);
            }
            (void)dxslide::couponTarget(slide, deck);
            (void)dxslide::metricsOf(slide, deck);
            const QList<kjson::Object> steps = dxslide::flowSteps(slide);
            (void)dxslide::stepAt(0.5, int(steps.size()));
            const QList<kjson::Object> products = dxslide::productsOf(slide, deck);
            const dxslide::ShowcasePages pages =
                dxslide::showcasePages(1000, int(products.size()), int(products.size()) / 2);
            (void)dxslide::pageSeek(pages.page, pages.perPage, int(products.size()));
            for (const kjson::Object &product : products) {
                (void)dxslide::previewOf(product, QStringLiteral("jp"));
                (void)dxslide::productQr(product, deck);
            }
            if (const std::optional<DxSnippet> sample = dxslide::snippetFor(slide)) {
                const QList<double> times = dxTypingTimes(sample->code, 3);
                (void)dxTypedChars(times, 5, dxdeck::seconds(slide));
            }
            // The highlighter and the schedule over the slide's own texts.
            const QString text = kjson::textOrJson(kjson::at(slide, "title"));
            (void)dxHighlight(text, QStringLiteral("php"));
            (void)dxHighlight(text, QStringLiteral("js"));
            (void)dxTypedChars(dxTypingTimes(text, 1), 3, 14);
        }
        if (const std::optional<kjson::Object> coupon = dxslide::coupon(deck))
            (void)dxslide::couponScan(*coupon, QStringLiteral("en"));
        (void)dxdeck::languageFor(dxdeck::languages(deck), QStringLiteral("pt"));
        (void)dxdeck::revision(deck);
        (void)dxdeck::effect(deck);
    } catch (const DxDeckFormatError &) {
    }
    return 0;
}
