/*
 * Registers the presentations area: its endpoints, store, screens, routes, web links and check
 * entries. The deck routes, deck links and the player check all lead to `openPresentation`, which
 * merges their inputs into one `DxPresentationArgs` and pushes the resulting screen on the root
 * navigator. The factory registered for that type turns the arguments into the player's options.
 */
#include "screens/presentations/area.h"

#include "core/detach.h"
#include "core/lang.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_office/tv_office.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/presentations/deck_player.h"
#include "screens/presentations/model/endpoints.h"
#include "screens/presentations/model/presentations_args.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/presentation_urls.h"
#include "screens/presentations/presentations_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

/// Opens the deck player over everything (on the root navigator) with the deck, language,
/// theme and kiosk mode from the link's query and the route arguments (which win).
QCoro::Task<QVariant> openPresentation(kjson::Object args, QString url)
{
    kjson::Object merged;
    const QUrl parsed(url, QUrl::StrictMode);
    // An empty or malformed address adds no query values; the route arguments are then the only
    // input.
    if (!url.isEmpty() && parsed.isValid()) {
        for (const auto &[name, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
            merged[kjson::jstr(name).c_str()] = kjson::jstr(value);
    }
    // Has to come after the query values, because a later write replaces an earlier one: a link
    // with deck=a and an argument deck=b opens b.
    for (const auto &entry : args)
        merged[entry.key()] = entry.value();
    const KRouteInput in{0, {}, {}, merged, {}};
    // `screen_lang` is preferred; `tv_lang` is read only when it is empty.
    QString lang = in.text("screen_lang");
    if (lang.isEmpty())
        lang = in.text("tv_lang");
    lang = KLang::ownCode(lang);
    QString deck = in.text("deck");
    // An explicit `deck` wins, then the deck found in the address itself, and "dx" when neither
    // names one.
    if (deck.isEmpty())
        deck = presentationDeckFromUrl(url).value_or(QStringLiteral("dx"));
    DxPresentationArgs player;
    player.deck = deck;
    player.lang = lang;
    player.theme = in.text("theme").isEmpty() ? QStringLiteral("system") : in.text("theme");
    // Only the exact text "1" in `kiosk` or `tv` turns kiosk mode on; "true" does not.
    player.kiosk = in.text("kiosk") == u"1" || in.text("tv") == u"1";
    // Text that is not a number reads as 0 and negative numbers are raised to 0, so "abc" and "-3"
    // both start at the first slide. No upper limit is applied here.
    player.slide = std::max(0, in.text("slide").toInt());
    QWidget *screen = kMakeScreen(player);
    co_return co_await KNav::instance().pushOnRoot(screen);
}

QCoro::Task<QVariant> openPresentationRoute(KRouteRequest request)
{
    // A named route has no address, so the empty one skips the query step and the deck comes from
    // the arguments or the default.
    return openPresentation(std::move(request.params.args), QString());
}

std::optional<KWebTarget> presentationLink(const KWebLink &web)
{
    // Deck addresses are tested before the list address, so one that matched both would open the
    // player.
    if (isDxPresentationUrl(web.link)) {
        KWebTarget target;
        // Nothing opens while the link is being matched. The player starts when this callback
        // runs, with the address from its own parameters.
        target.open = [](KOpenParams params) {
            return openPresentation(std::move(params.args), std::move(params.webUrl));
        };
        return target;
    }
    // The list needs no arguments, so naming its registered screen is enough.
    if (isPresentationListUrl(web.link))
        return KWebTarget{QStringLiteral("PresentationsScreen"), {}, {}};
    return std::nullopt;
}

} // namespace

namespace presentations_area {

/// The presentation kit's check pages: tv_kit[:drawing|model[:<upload file>]] the check page,
/// or its drawing or model preview; tv_kit:modal[:ticket|event|client|info|v2ticket|locked]
/// the detail modal.
void openKitCheck(const QString &view, const QString &file)
{
    QWidget *page = vaduKitCheckPage(view, file);
    QCoro::Task<QVariant> pushed = KNav::instance().push(page);
}

/// dx_presentation[:<deck>[:light|dark[:kiosk|window[:<slide>[:<lang>]]]]]: the player of a
/// sample deck, from slide <slide> (counted from 0) in language <lang>.
void addPlayerCheck(KAreaRegistry &registry)
{
    registry.addQaEntry("dx_presentation", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        // The entry's own name is at index 0, so its values start at 1:
        // dx_presentation:dx:dark:kiosk:2 gives deck "dx", theme "dark", kiosk mode and slide "2".
        args["deck"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("dx"));
        if (p.size() >= 3)
            args["theme"] = kjson::jstr(p[2]);
        // Any other word, "window" included, leaves `kiosk` unset, which `openPresentation` reads
        // as off.
        if (p.size() >= 4 && p[3] == u"kiosk")
            args["kiosk"] = "1";
        if (p.size() >= 5)
            args["slide"] = kjson::jstr(p[4]);
        if (p.size() >= 6)
            args["screen_lang"] = kjson::jstr(p[5]);
        // The arguments are captured by value because the callback may run after this function has
        // returned.
        return KQaOpen::run([args] {
            QCoro::Task<QVariant> opened = openPresentation(args, QString());
            kDetach(std::move(opened), QStringLiteral("opening a deck"));
        });
    });
}

void addKitCheck(KAreaRegistry &registry)
{
    registry.addQaEntry("tv_kit", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString view = p.size() >= 2 ? p[1] : QString();
        const QString file = p.size() >= 3 ? p[2] : QString();
        return KQaOpen::run([view, file] { openKitCheck(view, file); });
    });
}

} // namespace presentations_area

void area::presentations::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDxPresentationPage, endpoints::kPresentationPage});
    registry.provide<PresentationStore>();
    registry.addScreen("PresentationsScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new PresentationsScreen;
                       });
    // The name is tied to the argument type here, and the arguments arrive by value so that their
    // texts can be moved into the options.
    registry.addScreen<DxPresentationArgs>([](DxPresentationArgs args) -> QWidget * {
        DxPresentationScreen::Options options;
        options.deck = std::move(args.deck);
        options.lang = std::move(args.lang);
        options.theme = std::move(args.theme);
        options.kiosk = args.kiosk;
        options.firstSlide = int(args.slide);
        return new DxPresentationScreen(std::move(options));
    });
    registry.addRouteRow("presentations", "PresentationsScreen", "");
    // Both route names share one handler and accept the same arguments.
    registry.addRoute("dx_presentation", openPresentationRoute);
    registry.addRoute("presentation", openPresentationRoute);
    registry.addWebLink(presentationLink);
    registry.fill<AiOfficeViewFactory>(&vaduAiOfficeView);
    presentations_area::addKitCheck(registry);
    presentations_area::addPlayerCheck(registry);
}
