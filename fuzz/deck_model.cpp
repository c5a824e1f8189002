// A deck from the server, as JSON: the player's check, its slides' lengths, its languages,
// revision and effect, its palette, and what each slide shows (language texts, media, body,
// QR codes, coupon), over whatever shape the text has.
#include "screens/presentations/deck_model.h"
#include "core/json.h"
#include "screens/presentations/slide_rules.h"

#include <cstddef>
#include <cstdint>

// Parses the input and gives up early unless it is a JSON object. The palette is built straight
// from that object, then the typed deck is read and each of its slides is run through the slide
// rules, feeding one call's result into the next. Results are thrown away, so an input fails only
// by a crash, a sanitizer report or an exception that escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed)
        return 0;
    // Used below for both the palette and the typed deck, so `parsed` has to stay alive until the
    // end.
    const kjson::Object *object = kjson::obj(&*parsed);
    if (!object)
        return 0;
    (void)DxPalette::of(DxDeckPage::fromDeck(*object).colours);
    // A format error from any call in this block ends the input quietly; any other exception type
    // escapes and counts as a failure.
    try {
        const DxDeckPage deck = DxDeckPage::fromJson(*object);
        for (const DxSlide &slide : deck.slides) {
            for (const QString &lang : {QStringLiteral("pt"), QStringLiteral("jp")}) {
                (void)dxslide::body(slide.type, slide.media(lang));
                (void)slide.title.in(lang);
                (void)slide.title.listText(lang);
                const QList<dxslide::Qr> codes = dxslide::qrList(slide, deck, lang, lang);
                (void)dxslide::qrLayout(int(codes.size()), 300, 200);
            }
            (void)dxslide::couponTarget(slide, deck);
            (void)dxslide::metricsOf(slide, deck);
            (void)dxslide::stepAt(0.5, int(slide.steps.size()));
            const QList<DxProduct> products = dxslide::productsOf(slide, deck);
            // Five products pass 5 and 2, one passes 1 and 0, none passes 0 and 0, so paging is
            // also run for a slide without products.
            const dxslide::ShowcasePages pages =
                dxslide::showcasePages(1000, int(products.size()), int(products.size()) / 2);
            (void)dxslide::pageSeek(pages.page, pages.perPage, int(products.size()));
            for (const DxProduct &product : products) {
                (void)dxslide::previewOf(product, QStringLiteral("jp"));
                (void)dxslide::productQr(product, deck);
            }
            if (const std::optional<DxSnippet> sample = dxslide::snippetFor(slide)) {
                // The length comes from the deck here, unlike the fixed 14 used for the title
                // below.
                const QList<double> times = dxTypingTimes(sample->code, 3);
                (void)dxTypedChars(times, 5, slide.seconds);
            }
            // The highlighter and the schedule over the slide's own texts.
            const QString text = slide.title.in(QStringLiteral("en"));
            (void)dxHighlight(text, QStringLiteral("php"));
            (void)dxHighlight(text, QStringLiteral("js"));
            (void)dxTypedChars(dxTypingTimes(text, 1), 3, 14);
        }
        if (deck.coupon)
            (void)deck.coupon->scanText(QStringLiteral("en"));
        (void)dxdeck::languageFor(deck.languages, QStringLiteral("pt"));
    } catch (const DxDeckFormatError &) {
    }
    return 0;
}
