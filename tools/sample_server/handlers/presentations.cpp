// The presentation decks:
//   GET presentation_page.php             the deck list: four entries, of which only "dx" and
//                                         "Sales_Deck" are decks (one text, one without slug)
//   GET presentation_page.php?deck=dx     the deck (schema 2, six slides, palette, brand,
//                                         "constellation", a revision, "next" relabelled in pt)
//   GET presentation_page.php?deck=salesdeck   the sales deck, wrapped in "presentation"
//                                         ("sparks"); "grid", "routes" and "confetti" are
//                                         small decks of those effects
//   GET presentation_page.php?deck=broken      {"ok":false}; any other slug 404
// and their files under /assets/presentations/ (data/assets/presentations/), served to GET and
// HEAD without a bearer, with their type, length and modification date.
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

const QByteArray kList =
    R"({"ok":true,"decks":[)"
    R"("Apresentação antiga, só texto",)"
    R"({"title":{"pt":"Sem identificador"}},)"
    R"({"slug":"dx","title":{"pt":"Transformação digital na fábrica",)"
    R"("jp":"工場のデジタル変革","en":"Digital transformation on the floor"},)"
    R"("subtitle":{"pt":"Do pedido à expedição: estações, estoque e painéis ao vivo.",)"
    R"("jp":"受注から出荷まで：ステーション、在庫、ライブボード。",)"
    R"("en":"From order to shipping: stations, stock and live boards."},)"
    R"("palette":{"accent":"#29B6C8","accent2":"#E88A46","deep":"#05090F"},)"
    R"("preview_image":"/assets/presentations/dx/preview.png"},)"
    R"({"slug":"Sales_Deck","title":{"pt":"Vendas 2027"},)"
    R"("subtitle":{"pt":"Planos, preços e casos de clientes.",)"
    R"("en":"Plans, prices and customer stories."},)"
    R"("palette":{"accent":"#F5B842","accent2":"#7C3AED","deep":"#1E1B4B"},)"
    R"("preview_image":"/assets/presentations/sales/preview.png"}]})";

const QByteArray kDxDeck =
    R"({"ok":true,"schema_version":2,"slug":"dx","revision":"2026-12-19.3",)"
    R"("effect":"constellation","languages":["pt","jp","en"],)"
    R"("labels":{"pt":{"next":"Avançar"}},)"
    R"("title":{"pt":"Transformação digital na fábrica","en":"Digital transformation on the floor"},)"
    R"("palette":{"accent":"#29B6C8","accent2":"#E88A46","deep":"#05090F","floor":"#0A1118",)"
    R"("hi":"#7FE3F3","hi2":"#FFB27A"},)"
    R"("brand":{"name":"VELMAR","logo":"/assets/presentations/dx/logo.svg"},)"
    R"("slides":[)"
    R"({"type":"cover","kind":"cover","duration":12,)"
    R"("title":{"pt":"Fábrica conectada","jp":"つながる工場","en":"A connected floor"},)"
    R"("media":{"image":"/assets/presentations/dx/preview.png"}},)"
    R"({"type":"statement","duration":10,"title":{"pt":"Do pedido à expedição, sem papel",)"
    R"("jp":"受注から出荷まで、紙なしで","en":"From order to shipping, without paper"}},)"
    R"({"type":"media","kind":"media","title":{"pt":"Linha 2 ao vivo","jp":"ライン2 ライブ","en":"Line 2, live"},)"
    R"("media":{"image":"/assets/presentations/dx/line.png","loop":"/assets/presentations/dx/pulse.gif"}},)"
    R"({"type":"model","kind":"model","title":{"pt":"Flange DN80","jp":"DN80 フランジ","en":"DN80 flange"},)"
    R"("media":{"model":"/assets/presentations/dx/flange.glb"}},)"
    R"({"type":"products","kind":"products","duration":16,)"
    R"("title":{"pt":"Painéis para cada estação","jp":"各ステーションのボード","en":"Boards for every station"},)"
    R"("products":[{"name":"Estação","logo":"/assets/presentations/dx/logo.svg",)"
    R"("previews":["/assets/presentations/dx/line.png"]}]},)"
    R"({"type":"contact","duration":8,"title":{"pt":"Vamos conversar","jp":"お問い合わせ","en":"Let's talk"}}],)"
    R"("products":[{"name":"Painel TV","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png"}]})";

const QByteArray kSalesDeck =
    R"({"ok":true,"presentation":{"schema_version":1,"slug":"salesdeck","effect":"sparks",)"
    R"("title":{"pt":"Vendas 2027"},"brand":{"logo":"/assets/presentations/sales/logo.svg"},)"
    R"("slides":[{"kind":"cover","title":{"pt":"Vendas 2027"},)"
    R"("media":{"image":"/assets/presentations/sales/preview.png"}},)"
    R"({"kind":"statement","title":{"pt":"Três planos, um painel"}}]}})";

/// A small deck drawn over the stage effect `effect`.
QByteArray effectDeck(const QString &effect)
{
    return QStringLiteral(R"({"ok":true,"schema_version":2,"slug":"%1","effect":"%1",)"
                          R"("revision":"1","brand":{"name":"VELMAR DX"},)"
                          R"("slides":[{"title":{"pt":"Palco: %1","en":"Stage: %1"}},)"
                          R"({"title":{"pt":"Segundo slide","en":"Second slide"}}]})")
        .arg(effect)
        .toUtf8();
}

QByteArray typeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"svg")
        return "image/svg+xml";
    if (suffix == u"gif")
        return "image/gif";
    if (suffix == u"glb")
        return "model/gltf-binary";
    if (suffix == u"webm")
        return "video/webm";
    return "application/octet-stream";
}

const KSampleRoute presentationPage(
    "GET", "/api/mobile/brisel/v1/presentation_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString deck = exchange->request().queryValue(QStringLiteral("deck"));
        if (deck.isEmpty())
            kSampleJson(exchange, 200, kList);
        else if (deck == u"dx")
            kSampleJson(exchange, 200, kDxDeck);
        else if (deck == u"salesdeck")
            kSampleJson(exchange, 200, kSalesDeck);
        else if (deck == u"grid" || deck == u"routes" || deck == u"confetti")
            kSampleJson(exchange, 200, effectDeck(deck));
        else if (deck == u"broken")
            kSampleJson(exchange, 200, R"({"ok":false,"error":"deck_unavailable"})");
        else
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
    });

const KSampleGate presentationAssets([](KSampleServer &server,
                                        const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (!request.path.startsWith(QLatin1String("/assets/presentations/")) ||
        (request.method != "GET" && request.method != "HEAD"))
        return false;
    const QString relative = request.path.mid(1);
    if (relative.contains(QLatin1String("..")) || relative.contains(u'\\')) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return true;
    }
    const QString path = server.dataDir() + u'/' + relative;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return true;
    }
    const QByteArray modified =
        QLocale::c()
            .toString(QFileInfo(path).lastModified().toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'")
            .toLatin1();
    const QByteArray body = request.method == "HEAD" ? QByteArray() : file.readAll();
    exchange->respond(200, {{"Content-Type", typeOf(path)}, {"Last-Modified", modified}}, body);
    return true;
});

} // namespace
