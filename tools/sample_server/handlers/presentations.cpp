// The presentation decks:
//   GET presentation_page.php             the deck list: four entries, of which only "dx" and
//                                         "Sales_Deck" are decks (one text, one without slug)
//   GET presentation_page.php?deck=dx     the deck (schema 2, one slide of each kind: cover,
//                                         statement, items, metrics, numbers, gif, SVG, video,
//                                         3D model with its video, products, QR codes, coupon,
//                                         contact; palette, brand, metrics, coupon, contact,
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
    R"({"ok":true,"schema_version":2,"slug":"dx","revision":"2026-12-20.1",)"
    R"("effect":"constellation","languages":["pt","jp","en"],)"
    R"("labels":{"pt":{"next":"Avançar"}},)"
    R"("eyebrow":"VELMAR  /  FÁBRICA CONECTADA",)"
    R"("title":{"pt":"Transformação digital na fábrica","en":"Digital transformation on the floor"},)"
    R"("palette":{"accent":"#29B6C8","accent2":"#E88A46","deep":"#05090F","floor":"#0A1118",)"
    R"("hi":"#7FE3F3","hi2":"#FFB27A"},)"
    R"("brand":{"name":"VELMAR","logo":"/assets/presentations/dx/logo.svg"},)"
    R"("metrics":[{"value":"38","suffix":"%","label":{"pt":"menos tempo parado na linha 2",)"
    R"("jp":"ライン2の停止時間を削減","en":"less downtime on line 2"}},)"
    R"({"prefix":"R$ ","value":"1,2","suffix":" mi","label":{"pt":"de estoque liberado em um ano",)"
    R"("jp":"1年で解放された在庫","en":"of stock freed in one year"}},)"
    R"({"value":"0","label":{"pt":"fichas de papel na expedição","jp":"出荷の紙伝票",)"
    R"("en":"paper slips at shipping"}}],)"
    R"("coupon":{"code":"VELMAR27","band":{"pt":"VELMAR27 · 20% no primeiro ano",)"
    R"("jp":"VELMAR27・初年度20%オフ","en":"VELMAR27 · 20% off the first year"},)"
    R"("scan":{"pt":"Aponte a câmera","jp":"カメラで読み取る","en":"Scan with your camera"},)"
    R"("scan_all":{"pt":"Aponte a câmera para ativar o cupom","jp":"カメラで読み取ってクーポンを有効化",)"
    R"("en":"Scan to activate the coupon"},)"
    R"("url":"https://velmar.brisel.app/cupom/VELMAR27",)"
    R"("terms":{"pt":"Válido para novos contratos até 31/03/2027.",)"
    R"("jp":"2027年3月31日までの新規契約に有効。","en":"Valid for new contracts until 31 March 2027."}},)"
    R"("contact":{"website":"https://velmar.brisel.app/contato","display":"velmar.brisel.app",)"
    R"("phone":"+81 (3) 1234-5678","qr_url":"https://velmar.brisel.app/contato"},)"
    R"("slides":[)"
    R"({"type":"cover","kind":"cover","duration":12,)"
    R"("title":{"pt":"Fábrica conectada","jp":"つながる工場","en":"A connected floor"}},)"
    R"({"type":"statement","duration":10,"kicker":{"pt":"Nossa meta","jp":"目標","en":"Our goal"},)"
    R"("title":{"pt":"Do pedido à expedição, sem papel",)"
    R"("jp":"受注から出荷まで、紙なしで","en":"From order to shipping, without paper"},)"
    R"("subtitle":{"pt":"Cada estação vê o que fazer agora.","jp":"各ステーションが今やることを見る。",)"
    R"("en":"Every station sees what to do now."},)"
    R"("media":{"image":"/assets/presentations/dx/preview.png"}},)"
    R"({"type":"overview","kicker":{"pt":"Como funciona","jp":"仕組み","en":"How it works"},)"
    R"("title":{"pt":"Três camadas, um painel","jp":"3つの層、1つのボード","en":"Three layers, one board"},)"
    R"("items":[{"title":{"pt":"Estações","jp":"ステーション","en":"Stations"},)"
    R"("text":{"pt":"Tablets mostram a próxima ordem e o desenho.","jp":"タブレットに次の指示と図面。",)"
    R"("en":"Tablets show the next order and its drawing."}},)"
    R"({"title":{"pt":"Estoque","jp":"在庫","en":"Stock"},"text":{"pt":"QR em cada caixa, saldo ao vivo.",)"
    R"("jp":"箱ごとにQR、在庫はリアルタイム。","en":"A QR code on every box, live balances."}},)"
    R"({"title":{"pt":"Painéis","jp":"ボード","en":"Boards"},"text":{"pt":"TVs na linha com metas do turno.",)"
    R"("jp":"ラインのテレビにシフト目標。","en":"Line TVs with the shift's targets."}}]},)"
    R"({"type":"metrics","title":{"pt":"Resultados do piloto","jp":"パイロットの成果","en":"Pilot results"},)"
    R"("subtitle":{"pt":"Seis meses na fábrica de Hamamatsu.","jp":"浜松工場での6か月。",)"
    R"("en":"Six months at the Hamamatsu plant."}},)"
    R"({"type":"numbers","title":{"pt":"Em números","jp":"数字で見る","en":"In numbers"},)"
    R"("metrics":[{"value":"12","label":{"pt":"estações conectadas","jp":"接続ステーション","en":"stations connected"}},)"
    R"({"value":"4.800","label":{"pt":"caixas com QR","jp":"QR付きの箱","en":"boxes with QR codes"},)"
    R"("source_label":{"pt":"Inventário de novembro","jp":"11月の棚卸","en":"November stock count"}}]},)"
    R"({"type":"media","kind":"media","title":{"pt":"Linha 2 ao vivo","jp":"ライン2 ライブ","en":"Line 2, live"},)"
    R"("media":{"image":"/assets/presentations/dx/line.png","gif":"/assets/presentations/dx/pulse.gif"}},)"
    R"({"type":"media","title":{"pt":"O fluxo da ordem","jp":"指示の流れ","en":"How an order flows"},)"
    R"("media":{"image":"/assets/presentations/dx/flow.svg"},)"
    R"("items":[{"title":{"pt":"Pedido","jp":"受注","en":"Order"},"text":{"pt":"entra pelo ERP","jp":"ERPから","en":"arrives from the ERP"}}]},)"
    R"({"type":"video","title":{"pt":"Um turno em um minuto","jp":"1分で見るシフト","en":"A shift in one minute"},)"
    R"("media":{"video":"/assets/presentations/dx/shift.avi","image":"/assets/presentations/dx/line.png"}},)"
    R"({"type":"model","kind":"model","title":{"pt":"Flange DN80","jp":"DN80 フランジ","en":"DN80 flange"},)"
    R"("media":{"model":"/assets/presentations/dx/flange.glb","video":"/assets/presentations/dx/shift.avi",)"
    R"("image":"/assets/presentations/dx/line.png"}},)"
    R"({"type":"products","kind":"products","duration":16,)"
    R"("title":{"pt":"Painéis para cada estação","jp":"各ステーションのボード","en":"Boards for every station"},)"
    R"("products":[{"name":"Estação","logo":"/assets/presentations/dx/logo.svg",)"
    R"("previews":["/assets/presentations/dx/line.png"]}]},)"
    R"({"type":"qr","title":{"pt":"Leve com você","jp":"持ち帰る","en":"Take it with you"},)"
    R"("qr":[{"url":"https://velmar.brisel.app/demo","label":{"pt":"Agende uma demonstração",)"
    R"("jp":"デモを予約","en":"Book a demo"}},{"url":"https://velmar.brisel.app/caso-hamamatsu",)"
    R"("label":{"pt":"Estudo de caso","jp":"導入事例","en":"Case study"}},)"
    R"({"url":"http://velmar.example/old","label":"Antigo"}]},)"
    R"({"type":"coupon","title":{"pt":"Oferta de lançamento","jp":"発売記念オファー","en":"Launch offer"},)"
    R"("products":[{"name":"Estação","logo":"/assets/presentations/dx/logo.svg"},)"
    R"({"name":"Estoque QR","logo":"/assets/presentations/sales/logo.svg"},{"name":"Painel TV"}]},)"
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
    if (suffix == u"avi")
        return "video/x-msvideo";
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
