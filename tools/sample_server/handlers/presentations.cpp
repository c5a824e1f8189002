// The presentation decks:
//   GET presentation_page.php             the deck list: four entries, of which only "dx" and
//                                         "Sales_Deck" are decks (one text, one without slug)
//   GET presentation_page.php?deck=dx     the deck (schema 2, one slide of each kind: cover,
//                                         statement, items, metrics, numbers, gif, SVG, video,
//                                         3D model with its video, architecture with its code
//                                         sample, flow (four steps), the product registry
//                                         ("services"), product, gallery (four pictures),
//                                         products (twenty), QR codes, coupon, contact; palette,
//                                         brand, metrics, coupon, contact, "constellation", a
//                                         revision, "next" relabelled in pt)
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

// Adjacent raw literals join with nothing between them, so the commas and brackets that part the
// JSON values must sit inside the pieces. Backslash escapes are not processed, and a closing
// parenthesis followed by a double quote would end a piece early. The first array element is a
// bare string and the second an object with only a title, so a reader has to check both the
// element's kind and its slug before using it. Japanese text is keyed "jp", not the ISO code "ja",
// here and in the decks below.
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
    R"({"slug":"Sales_Deck","title":{"pt":"Vendas 2027","jp":"営業 2027","en":"Sales 2027"},)"
    R"("subtitle":{"pt":"Planos, preços e casos de clientes.","jp":"プラン・価格・お客様の事例。",)"
    R"("en":"Plans, prices and customer stories."},)"
    R"("palette":{"accent":"#F5B842","accent2":"#7C3AED","deep":"#1E1B4B"},)"
    R"("preview_image":"/assets/presentations/sales/preview.png"}]})";

// The data mixes shapes on purpose of coverage, so tidying it narrows what a client meets. The
// "metrics" slide carries no figures of its own while the "numbers" slide does; the deck title has
// no "jp" text; one QR label is a plain string instead of a language map. Among the twenty
// products, "ponto" pairs a preview with a null "jp" entry in "previews", and "etiquetas" has only
// a "jp" preview. Figures are strings, so "1,2" and "4.800" keep their Portuguese separators.
// Where a sentence crosses two literals, the space that opens the second piece is part of the
// text.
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
    R"("media":{"image":"/assets/presentations/dx/line.png","gif":"/assets/presentations/dx/pulse.gif",)"
    R"("video":"/assets/presentations/dx/shift.avi"}},)"
    R"({"type":"media","title":{"pt":"O fluxo da ordem","jp":"指示の流れ","en":"How an order flows"},)"
    R"("media":{"image":"/assets/presentations/dx/flow.svg"},)"
    R"("items":[{"title":{"pt":"Pedido","jp":"受注","en":"Order"},"text":{"pt":"entra pelo ERP","jp":"ERPから","en":"arrives from the ERP"}}]},)"
    R"({"type":"video","title":{"pt":"Um turno em um minuto","jp":"1分で見るシフト","en":"A shift in one minute"},)"
    R"("media":{"video":"/assets/presentations/dx/shift.avi","image":"/assets/presentations/dx/line.png"}},)"
    R"({"type":"model","kind":"model","title":{"pt":"Flange DN80","jp":"DN80 フランジ","en":"DN80 flange"},)"
    R"("media":{"model":"/assets/presentations/dx/flange.glb","video":"/assets/presentations/dx/shift.avi",)"
    R"("image":"/assets/presentations/dx/line.png"}},)"
    R"({"type":"architecture","title":{"pt":"Uma API, três telas","jp":"1つのAPI、3つの画面",)"
    R"("en":"One API, three screens"},"subtitle":{"pt":"O mesmo dado na web, na TV e no app.",)"
    R"("jp":"Web、テレビ、アプリで同じデータ。","en":"The same data on the web, the TV and the app."},)"
    R"("items":[{"title":{"pt":"Servidor BRISEL","jp":"BRISELサーバー","en":"BRISEL server"},)"
    R"("text":{"pt":"Pedidos, estoque e apresentações com acesso por usuário.",)"
    R"("jp":"受注・在庫・プレゼンをユーザー権限で。","en":"Orders, stock and decks behind each user's rights."}},)"
    R"({"title":{"pt":"Web e tablets","jp":"Webとタブレット","en":"Web and tablets"},)"
    R"("text":{"pt":"As estações leem a próxima ordem.","jp":"各ステーションが次の指示を読む。",)"
    R"("en":"Stations read the next order."}},{"title":{"pt":"TVs da linha","jp":"ラインのテレビ",)"
    R"("en":"Line TVs"},"text":{"pt":"Painéis e este deck, offline quando a rede cai.",)"
    R"("jp":"ボードとこのデッキ、回線断でもオフライン表示。","en":"Boards and this deck,)"
    R"( offline when the network drops."}},{"title":{"pt":"App desktop","jp":"デスクトップアプリ",)"
    R"("en":"Desktop app"},"text":{"pt":"O escritório com tudo num só lugar.",)"
    R"("jp":"事務所のすべてを1か所に。","en":"The office with everything in one place."}}]},)"
    R"({"type":"flow","title":{"pt":"Da ordem à expedição","jp":"指示から出荷まで",)"
    R"("en":"From order to shipping"},"steps":[{"title":{"pt":"Pedido","jp":"受注","en":"Order"},)"
    R"("text":{"pt":"Entra pelo ERP com o desenho.","jp":"図面付きでERPから届く。",)"
    R"("en":"Arrives from the ERP with its drawing."}},{"title":{"pt":"Corte e dobra",)"
    R"("jp":"切断・曲げ","en":"Cutting and bending"},"text":{"pt":"A estação mostra a próxima peça.",)"
    R"("jp":"ステーションが次の部品を表示。","en":"The station shows the next part."}},)"
    R"({"title":{"pt":"Solda e inspeção","jp":"溶接・検査","en":"Welding and inspection"},)"
    R"("text":{"pt":"Fotos e medidas ficam na ordem.","jp":"写真と測定値が指示に残る。",)"
    R"("en":"Photos and measurements stay with the order."}},{"title":{"pt":"Expedição",)"
    R"("jp":"出荷","en":"Shipping"},"text":{"pt":"Romaneio com QR e foto da carga.",)"
    R"("jp":"QR付き送り状と積荷写真。","en":"A packing list with a QR code and a photo of the load."}}]},)"
    R"({"id":"services","type":"items","title":{"pt":"Um cadastro de produtos",)"
    R"("jp":"1つの製品レジストリ","en":"One product registry"},"subtitle":{"pt":"A web,)"
    R"( a TV e o app leem a mesma lista.","jp":"Web、テレビ、アプリが同じリストを読む。","en":"The web,)"
    R"( the TV and the app read the same list."},"items":[{"title":{"pt":"Sem cópias",)"
    R"("jp":"コピーなし","en":"No copies"},"text":{"pt":"Nome, logo e vídeo num só lugar.",)"
    R"("jp":"名前・ロゴ・動画を1か所で。","en":"Name, logo and video in one place."}},)"
    R"({"title":{"pt":"Sempre atual","jp":"常に最新","en":"Always current"},)"
    R"("text":{"pt":"Um produto novo aparece em todas as telas.","jp":"新製品がすべての画面に表示。",)"
    R"("en":"A new product shows on every screen."}}]},)"
    R"({"type":"product","title":{"pt":"Estoque QR","jp":"在庫QR","en":"Stock QR"},)"
    R"("product":{"slug":"estoque-qr","name":"Estoque QR",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi","features":[{"pt":"QR por caixa",)"
    R"("jp":"箱ごとのQR","en":"A QR code per box"},{"pt":"Saldo ao vivo","jp":"リアルタイム在庫",)"
    R"("en":"Live balances"},{"pt":"Contagem pelo celular","jp":"スマホで棚卸",)"
    R"("en":"Counts from the phone"}],)"
    R"("solves":{"pt":"Caixas perdidas e saldos que ninguém confia.","jp":"行方不明の箱と信用できない在庫数。",)"
    R"("en":"Lost boxes and balances nobody trusts."},)"
    R"("for_whom":{"pt":"Almoxarifado e expedição de fábricas médias.","jp":"中規模工場の資材・出荷担当。",)"
    R"("en":"Stores and shipping in mid-sized plants."},)"
    R"("proof":{"label":{"pt":"caixas com QR em Hamamatsu","jp":"浜松のQR付きの箱",)"
    R"("en":"boxes with QR codes in Hamamatsu"},"value":"4.800"},)"
    R"("url":"https://velmar.brisel.app/produtos/estoque-qr",)"
    R"("coupon_url":"https://velmar.brisel.app/cupom/VELMAR27"}},)"
    R"({"type":"gallery","title":{"pt":"A fábrica de Hamamatsu","jp":"浜松工場",)"
    R"("en":"The Hamamatsu plant"},"media":{"images":["/assets/presentations/dx/hall.png",)"
    R"("/assets/presentations/dx/station.png","/assets/presentations/dx/weld.png",)"
    R"("/assets/presentations/dx/shipping.png"]}},)"
    R"({"type":"products","kind":"products","duration":16,)"
    R"("title":{"pt":"Painéis para cada estação","jp":"各ステーションのボード","en":"Boards for every station"},)"
    R"("products":[{"slug":"estacao","name":"Estação",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"A próxima ordem e o desenho em cada posto.","jp":"各ステーションに次の指示と図面。",)"
    R"("en":"The next order and its drawing at every station."}},{"slug":"estoque-qr",)"
    R"("name":"Estoque QR","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Saldo ao vivo com um QR em cada caixa.","jp":"箱ごとのQRでリアルタイム在庫。",)"
    R"("en":"Live balances from a QR code on every box."}},{"slug":"painel-tv",)"
    R"("name":"Painel TV","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Metas do turno nas TVs da linha.","jp":"ラインのテレビにシフト目標。",)"
    R"("en":"The shift's targets on the line's TVs."}},{"slug":"expedicao","name":"Expedição",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Romaneio e fotos de cada carga.","jp":"積荷ごとの送り状と写真。",)"
    R"("en":"Packing lists and photos of every load."}},{"slug":"qualidade","name":"Qualidade",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Inspeções com foto e medida.","jp":"写真と測定値付きの検査。",)"
    R"("en":"Inspections with photos and measurements."}},{"slug":"manutencao",)"
    R"("name":"Manutenção","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Paradas e preventivas por máquina.","jp":"機械ごとの停止と予防保全。",)"
    R"("en":"Stops and planned care per machine."}},{"slug":"apontamento","name":"Apontamento",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi","description":{"pt":"Horas por ordem,)"
    R"( sem papel.","jp":"指示ごとの作業時間をペーパーレスで。","en":"Hours per order, without paper."}},)"
    R"({"slug":"compras","name":"Compras","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Pedidos a fornecedores ligados ao estoque.","jp":"在庫と連動した発注。",)"
    R"("en":"Supplier orders tied to stock."}},{"slug":"orcamentos","name":"Orçamentos",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Do desenho ao preço em minutos.","jp":"図面から見積まで数分で。",)"
    R"("en":"From drawing to price in minutes."}},{"slug":"agenda","name":"Agenda",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Entregas e visitas num só calendário.","jp":"納品と訪問を1つのカレンダーで。",)"
    R"("en":"Deliveries and visits in one calendar."}},{"slug":"frota","name":"Frota",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Caminhões no mapa ao vivo.","jp":"トラックをライブマップで。",)"
    R"("en":"Trucks on the live map."}},{"slug":"ponto","name":"Ponto",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Entrada e saída por crachá.","jp":"社員証で出退勤。",)"
    R"("en":"Clock in and out with a badge."},"previews":{"jp":null}},{"slug":"documentos",)"
    R"("name":"Documentos","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Normas e instruções sempre na versão certa.","jp":"規格と手順書を常に最新版で。",)"
    R"("en":"Standards and instructions, always the right version."}},{"slug":"desenhos-3d",)"
    R"("name":"Desenhos 3D","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Modelos que giram no tablet.","jp":"タブレットで回せる3Dモデル。",)"
    R"("en":"Models that turn on the tablet."}},{"slug":"etiquetas","name":"Etiquetas",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("description":{"pt":"Etiquetas de peça impressas na estação.","jp":"ステーションで部品ラベルを印刷。",)"
    R"("en":"Part labels printed at the station."},)"
    R"("previews":{"jp":"/assets/presentations/dx/shift.avi"}},{"slug":"inventario",)"
    R"("name":"Inventário","logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Contagem cíclica pelo celular.","jp":"スマホで循環棚卸。",)"
    R"("en":"Cycle counts from the phone."}},{"slug":"turnos","name":"Turnos",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Escalas e trocas de turno.","jp":"シフト表と交代。",)"
    R"("en":"Rosters and shift swaps."}},{"slug":"indicadores","name":"Indicadores",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"OEE e refugo por linha.","jp":"ライン別のOEEと不良率。",)"
    R"("en":"OEE and scrap per line."}},{"slug":"portal","name":"Portal do cliente",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"O cliente acompanha o pedido.","jp":"お客様が注文の進捗を確認。",)"
    R"("en":"Customers follow their order."}},{"slug":"chat","name":"Chat da fábrica",)"
    R"("logo":"/assets/presentations/dx/logo.svg",)"
    R"("poster":"/assets/presentations/dx/preview.png",)"
    R"("preview":"/assets/presentations/dx/shift.avi",)"
    R"("description":{"pt":"Recados por estação e por ordem.","jp":"ステーション・指示ごとのメッセージ。",)"
    R"("en":"Messages per station and per order."}}]},)"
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

// Unlike the dx deck, the fields sit one level down, under "presentation", and only "ok" stays
// outside. The schema version is 1, the slides name themselves with "kind" and have no "type", and
// there is no revision, palette, language list or contact. A reader that looks only at the top
// level finds no slides here. The slug is "salesdeck", although the list above offers the same
// deck as "Sales_Deck"; the two spellings are separate values and the route below compares with
// this one.
const QByteArray kSalesDeck =
    R"({"ok":true,"presentation":{"schema_version":1,"slug":"salesdeck","effect":"sparks",)"
    R"("title":{"pt":"Vendas 2027","jp":"営業 2027","en":"Sales 2027"},)"
    R"("brand":{"logo":"/assets/presentations/sales/logo.svg"},)"
    R"("slides":[{"kind":"cover","title":{"pt":"Vendas 2027","jp":"営業 2027","en":"Sales 2027"},)"
    R"("media":{"image":"/assets/presentations/sales/preview.png"}},)"
    R"({"kind":"statement","title":{"pt":"Três planos, um painel","jp":"3つのプラン、1つのボード",)"
    R"("en":"Three plans, one board"}}]}})";

/// A small deck drawn over the stage effect `effect`.
QByteArray effectDeck(const QString &effect)
{
    // One arg() call fills every %1 in a single pass: the slug, the effect and both texts of the
    // first title. For "grid" that gives slug "grid", effect "grid", "Palco: grid" and "Stage:
    // grid". The value goes in without JSON escaping, so it must hold no quote, backslash or
    // control character; the route passes only three fixed names. Any other percent sign followed
    // by a digit in this template would be read as a further placeholder. The slides have neither
    // "type" nor "kind", only a title, and the brand has a name but no logo.
    return QStringLiteral(R"({"ok":true,"schema_version":2,"slug":"%1","effect":"%1",)"
                          R"("revision":"1","brand":{"name":"VELMAR DX"},)"
                          R"("slides":[{"title":{"pt":"Palco: %1","en":"Stage: %1"}},)"
                          R"({"title":{"pt":"Segundo slide","en":"Second slide"}}]})")
        .arg(effect)
        .toUtf8();
}

// Picks the Content-Type from the file name alone; the file's bytes are not looked at, so a
// wrongly named file is announced under the wrong type. The asset gate calls it with the full path
// on disk, after it has opened the file. When a deck starts to use a new format, add its suffix
// here, or the file goes out under the generic type at the end.
QByteArray typeOf(const QString &path)
{
    // suffix() is what follows the last dot of the file name, without the dot: "flange.v2.glb"
    // gives "glb". Lower case makes "LOGO.SVG" and "logo.svg" equal, so the comparisons below must
    // be written in lower case too. A name with no dot gives an empty suffix, which matches none
    // of them.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return "image/png";
    // SVG is XML text, and browsers do not recognise it as an image from its content, so it needs
    // this exact type to be drawn in an image element.
    if (suffix == u"svg")
        return "image/svg+xml";
    if (suffix == u"gif")
        return "image/gif";
    // The binary form of glTF, with geometry and textures in one file; the JSON form has a type of
    // its own and is not covered here.
    if (suffix == u"glb")
        return "model/gltf-binary";
    // None of the decks above names a .webm file; their videos are all .avi. The entry serves such
    // a file if one is put in the assets folder.
    if (suffix == u"webm")
        return "video/webm";
    if (suffix == u"avi")
        return "video/x-msvideo";
    // Generic bytes, for a missing or unlisted suffix. This includes common ones such as "jpg" and
    // "mp4", which have no line above.
    return "application/octet-stream";
}

// Answers the list and the decks from one address; the "deck" query value alone decides which. The
// replies come from the constants above or from effectDeck(), so the server argument stays unnamed
// and nothing is read from disk. The pictures, videos and models that the JSON names are fetched
// by separate requests, which the gate below answers.
const KSampleRoute presentationPage(
    "GET", "/api/mobile/brisel/v1/presentation_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Taken as sent: there is no trimming and no change of case before the comparisons, so
        // "DX" is not "dx".
        const QString deck = exchange->request().queryValue(QStringLiteral("deck"));
        // Each branch sends exactly one reply, and an empty value means the list, not an error.
        // The names are matched whole and by case: "salesdeck" finds the sales deck, while
        // "Sales_Deck", as the list spells it, matches nothing and ends in the 404. The three
        // effect names share one branch because the name is also the effect; a further effect has
        // to be added to that condition to be served. For "broken" the status is still 200, so a
        // client notices the failure only by reading "ok" in the body, unlike the 404 for an
        // unknown slug.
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

// The result tells whether the request was taken. False comes back only from the first test,
// before anything has been sent; every later return is true and follows exactly one response. Keep
// that pairing in new branches: true without a response would leave the exchange unanswered by
// this code, and false after one would report an answered request as not taken. No Authorization
// header is looked at here.
const KSampleGate presentationAssets([](KSampleServer &server,
                                        const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    // The prefix ends in a slash, so a neighbour such as "/assets/presentations-old/x.png" is not
    // taken, nor is the bare folder name without its slash. A POST or any other method below the
    // prefix is also declined with false, instead of being answered with an error here. Method
    // names are compared by case, as HTTP defines them.
    if (!request.path.startsWith(QLatin1String("/assets/presentations/")) ||
        (request.method != "GET" && request.method != "HEAD"))
        return false;
    // Drops only the leading slash and keeps "assets/presentations/", because the folders under
    // the data directory mirror the URL.
    const QString relative = request.path.mid(1);
    // The prefix test looks only at the start of the path, so "/assets/presentations/../../x"
    // passes it and would then lead out of the presentations folder once joined to the data
    // directory. A backslash is refused as well because Windows takes it as a folder separator.
    // The test is on plain text, so a harmless name with two dots in a row, such as "a..b.png", is
    // refused too: assets must not be named that way. This has to stay ahead of the join and the
    // file access below.
    if (relative.contains(QLatin1String("..")) || relative.contains(u'\\')) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return true;
    }
    // For "/assets/presentations/dx/logo.svg" this gives the data directory followed by
    // "/assets/presentations/dx/logo.svg".
    const QString path = server.dataDir() + u'/' + relative;
    QFile file(path);
    // isFile() is false for a missing path and for a folder, so a request that ends in a slash
    // gets the 404 and no folder listing. Only when it holds is open() tried, whose failure, for
    // example for lack of read permission, gives the same answer. A HEAD request goes through this
    // as well, so it reports a missing file just as a GET does. The QFile closes itself when it
    // goes out of scope, on each way out.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return true;
    }
    // HTTP dates need English day and month names and GMT. The C locale supplies the names
    // whatever language the machine runs in. The quoted 'GMT' is fixed text and converts nothing,
    // so toUTC() must come first: a file saved on a Monday at 08:30:00 in a UTC+9 zone is then
    // written as Sunday 23:30:00 GMT, and without the conversion it would claim 08:30:00 GMT.
    // Without an AM/PM mark in the format, hh counts from 00 to 23. The text is pure ASCII, so
    // toLatin1() loses nothing.
    const QByteArray modified =
        QLocale::c()
            .toString(QFileInfo(path).lastModified().toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'")
            .toLatin1();
    // A HEAD reply must carry no content, so the file is opened but not read. For GET the whole
    // file is held in memory at once, videos included, which suits small sample assets.
    const QByteArray body = request.method == "HEAD" ? QByteArray() : file.readAll();
    // Both methods send the same type and date. The reply is a 200 with the full body for every
    // GET: this code reads neither a Range nor an If-Modified-Since header, so it produces no
    // partial content and no 304, even though it sends the date.
    exchange->respond(200, {{"Content-Type", typeOf(path)}, {"Last-Modified", modified}}, body);
    return true;
});

} // namespace
