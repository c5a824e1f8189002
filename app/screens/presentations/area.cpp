#include "screens/presentations/area.h"

#include "core/lang.h"
#include "nav/area_registry.h"
#include "screens/presentations/presentation_urls.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

/// Opens the deck player over everything (on the root navigator) with the deck, language,
/// theme and kiosk mode from the link's query and the route arguments (which win).
QCoro::Task<QVariant> openPresentation(kjson::Object args, QString url)
{
    kjson::Object merged;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!url.isEmpty() && parsed.isValid()) {
        for (const auto &[name, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
            merged[kjson::jstr(name).c_str()] = kjson::jstr(value);
    }
    for (const auto &entry : args)
        merged[entry.key()] = entry.value();
    const KRouteInput in{0, {}, {}, merged, {}};
    QString lang = in.text("screen_lang");
    if (lang.isEmpty())
        lang = in.text("tv_lang");
    lang = KLang::ownCode(lang);
    QString deck = in.text("deck");
    if (deck.isEmpty())
        deck = presentationDeckFromUrl(url).value_or(QStringLiteral("dx"));
    kjson::Object values;
    values["deck"] = kjson::jstr(deck);
    values["lang"] = kjson::jstr(lang);
    values["theme"] =
        kjson::jstr(in.text("theme").isEmpty() ? QStringLiteral("system") : in.text("theme"));
    values["kiosk"] = in.text("kiosk") == u"1" || in.text("tv") == u"1";
    QWidget *player = KScreenRegistry::make(QStringLiteral("DxPresentationScreen"), values);
    co_return co_await KNav::instance().pushOnRoot(player);
}

QCoro::Task<QVariant> openPresentationRoute(KRouteRequest request)
{
    return openPresentation(std::move(request.params.args), QString());
}

std::optional<KWebTarget> presentationLink(const KWebLink &web)
{
    if (isDxPresentationUrl(web.link)) {
        KWebTarget target;
        target.open = [](KOpenParams params) {
            return openPresentation(std::move(params.args), std::move(params.webUrl));
        };
        return target;
    }
    if (isPresentationListUrl(web.link))
        return KWebTarget{QStringLiteral("PresentationsScreen"), {}, {}};
    return std::nullopt;
}

} // namespace

void area::presentations::registerArea(KAreaRegistry &registry)
{
    registry.addRoute("dx_presentation", openPresentationRoute);
    registry.addRoute("presentation", openPresentationRoute);
    registry.addWebLink(presentationLink);
}
