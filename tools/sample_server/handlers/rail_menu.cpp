// The side rail: GET without `part` answers the rail data file with the whole web menu as its
// module catalogue; `part=profile` answers the signed-in user's card with a staff-badge QR code
// (a PNG as a data address, drawn here), and `part=marketplace` the workspace's marketplace
// summary (a payment past due; the core host's is the maker's own). The QA account gets the rail
// switched off. The web menu (GET web_menu.php, the data file with the areas' entries) and the
// rail's sections, groups, entries, the card's position and the marketplace's texts come in
// pt, ja or en by ui_lang; ids, links, routes and keys stay as they are.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

/// The menus' section, group and entry names in the languages the workspace answers in.
const KSamplePhrase kMenuPhrases[] = {
    {"3D / 2D", "3D / 2D", "3D / 2D"},
    {"Administração do ponto", "勤怠管理", "Time clock administration"},
    {"Agenda", "カレンダー", "Calendar"},
    {"Agenda da equipe", "チームの予定", "Team calendar"},
    {"Aguardando entrega", "納品待ち", "Awaiting delivery"},
    {"Aguardando faturamento", "請求待ち", "Awaiting billing"},
    {"Aniversariantes", "誕生日の人", "Birthdays"},
    {"Apresentações", "プレゼンテーション", "Presentations"},
    {"Aprovação de PCs", "PC の承認", "PC approval"},
    {"Aprovações", "承認", "Approvals"},
    {"Atalhos da fábrica (Dadi)", "現場ツール（Dadi）", "Factory shortcuts (Dadi)"},
    {"Atendimento do site", "サイト接客レポート", "Website chat report"},
    {"Biblioteca de projetos", "プロジェクトライブラリ", "Project library"},
    {"CRM de vendas", "営業 CRM", "Sales CRM"},
    {"Cadastro de leads", "リード登録", "Lead registry"},
    {"Cadastro de motorista", "ドライバー登録", "Driver registration"},
    {"Cadastro de terceirizados", "外注者登録", "Outsourced registry"},
    {"Cadastro de usuário", "ユーザー登録", "User registration"},
    {"Cadastro de visitante", "来訪者登録", "Visitor registration"},
    {"Cadastros", "登録", "Registries"},
    {"Caixas do Rudazo", "Rudazo の箱", "Rudazo boxes"},
    {"Calculadora de custos", "原価計算", "Cost calculator"},
    {"Capacidade da fábrica", "工場の能力", "Factory capacity"},
    {"Carga da produção", "製造の負荷", "Production workload"},
    {"Carga de serviços", "サービスの負荷", "Service workload"},
    {"Carteira de motorista 3 · frente", "運転免許証 3 · 表", "Driving licence 3 · front"},
    {"Carteira de motorista 3 · verso", "運転免許証 3 · 裏", "Driving licence 3 · back"},
    {"Central", "セントラル", "Central"},
    {"Central de operações", "オペレーションセンター", "Operations centre"},
    {"Chat da equipe", "チームチャット", "Team chat"},
    {"Chamar ajuda", "応援を呼ぶ", "Call for help"},
    {"Chão de fábrica", "現場", "Shop floor"},
    {"Cilindros de gás", "ガスボンベ", "Gas cylinders"},
    {"Clientes", "顧客", "Clients"},
    {"Colaboradores", "従業員", "Employees"},
    {"Comercial", "営業部門", "Commercial"},
    {"Compras", "購買", "Purchasing"},
    {"Comunicados", "お知らせ", "Announcements"},
    {"Configurações", "設定", "Settings"},
    {"Confirmação de recebimento", "受領確認", "Receipt confirmation"},
    {"Contas a receber", "売掛金", "Receivables"},
    {"Contatos", "連絡先", "Contacts"},
    {"Contratos", "契約", "Contracts"},
    {"Controle de ponto", "勤怠管理", "Attendance control"},
    {"Controle de 残業", "残業管理", "Overtime control"},
    {"Conversas", "会話", "Conversations"},
    {"Dadi — atalhos da fábrica", "Dadi — 工場のショートカット", "Dadi — factory shortcuts"},
    {"Demonstrativo mensal", "月次レポート", "Monthly report"},
    {"Departamentos", "部門", "Departments"},
    {"Descoberta do projeto", "プロジェクトのヒアリング", "Project discovery"},
    {"Desempenho por departamento", "部門別実績", "Department performance"},
    {"Desenhos, modelos 3D e documentos", "図面・3D モデル・書類",
     "Drawings, 3D models and documents"},
    {"Diretoria", "役員", "Board"},
    {"Divisão de Produção", "製造部門", "Production division"},
    {"Documentos", "書類", "Documents"},
    {"Downloads", "ダウンロード", "Downloads"},
    {"Drive", "ドライブ", "Drive"},
    {"E-mail", "メール", "E-mail"},
    {"Editar rota", "ルートを編集", "Edit route"},
    {"Empresa", "会社", "Company"},
    {"Entregas", "配送", "Deliveries"},
    {"Enviar nota fiscal", "請求書を送る", "Send an invoice"},
    {"Equipe no mapa", "地図上のチーム", "Team on the map"},
    {"Escala de motoristas", "ドライバー勤務表", "Driver shifts"},
    {"Escritório de IA", "AI オフィス", "AI office"},
    {"Escritório", "オフィス", "Office"},
    {"Estoque", "在庫", "Stock"},
    {"Estúdio de impressão", "印刷スタジオ", "Print studio"},
    {"Etiquetas QR", "QR ラベル", "QR labels"},
    {"Eventos", "イベント", "Events"},
    {"Eventos e feiras", "イベント・展示会", "Events and fairs"},
    {"Extratos de pagamento", "支払明細", "Payment statements"},
    {"Faturas", "請求書", "Invoices"},
    {"Faturas, comprovantes e custos do DX", "DX の請求書・証憑・費用",
     "DX invoices, receipts and costs"},
    {"Ferramentas", "ツール", "Tools"},
    {"Ficha do colaborador 1", "従業員カード 1", "Employee card 1"},
    {"Ficha do colaborador 9", "従業員カード 9", "Employee card 9"},
    {"Fila, motores e máquinas ao vivo", "キュー・エンジン・機械をライブで",
     "Queue, engines and machines live"},
    {"Financeiro", "経理", "Finance"},
    {"Financeiro DX", "DX 経理", "DX finance"},
    {"Finanças", "財務", "Finances"},
    {"Fluxo de estoque", "在庫の流れ", "Stock flow"},
    {"Fluxo de tarefas", "タスクの流れ", "Task flow"},
    {"Fluxo · clientes", "フロー · 顧客", "Flow · clients"},
    {"Fluxo · funil comercial", "フロー · 営業ファネル", "Flow · sales funnel"},
    {"Fluxo · logística", "フロー · 物流", "Flow · logistics"},
    {"Fluxo · tarefas", "フロー · タスク", "Flow · tasks"},
    {"Fluxo · tempo por tarefa", "フロー · タスク別時間", "Flow · time per task"},
    {"Fluxo · transformação digital", "フロー · デジタル変革", "Flow · digital transformation"},
    {"Formulários", "フォーム", "Forms"},
    {"Fornecedores", "仕入先", "Suppliers"},
    {"Fábrica", "工場", "Factory"},
    {"Fábrica · processos", "工場 · 工程", "Factory · processes"},
    {"Férias, horas extras e correções", "休暇・残業・打刻修正", "Leave, overtime and corrections"},
    {"Galáxia do conhecimento", "ナレッジギャラクシー", "Knowledge galaxy"},
    {"Gerente administrativa", "総務マネージャー", "Administrative manager"},
    {"Supervisora de produção", "製造スーパーバイザー", "Production supervisor"},
    {"Gestão", "経営", "Management"},
    {"Grafo do conhecimento", "ナレッジグラフ", "Knowledge graph"},
    {"Horas de tarefas — direção", "役員のタスク時間", "Task time — directors"},
    {"Inspeções", "検査", "Inspections"},
    {"Instalações em obra", "現場設置", "Site installations"},
    {"Inventário (tanaoroshi)", "棚卸", "Stocktake (tanaoroshi)"},
    {"Lançamento financeiro", "経理登録", "Finance entry"},
    {"Leitura de despesas em lote", "経費の一括読み取り", "Bulk expense reading"},
    {"Limpeza", "清掃", "Cleaning"},
    {"Linhas do mês", "今月の明細", "Lines of the month"},
    {"Lista de fabricação", "製造リスト", "Manufacturing list"},
    {"Locais", "拠点", "Places"},
    {"Logística", "物流", "Logistics"},
    {"Logística avançada", "高度な物流", "Advanced logistics"},
    {"Mapa ao vivo", "ライブマップ", "Live map"},
    {"Mapa de operações da IA", "AI オペレーションマップ", "AI operations map"},
    {"Mapa de rotas GPS", "GPS ルートマップ", "GPS route map"},
    {"Meu perfil", "マイプロフィール", "My profile"},
    {"Meus números", "自分の数字", "My numbers"},
    {"Minhas compras", "自分の購入申請", "My purchases"},
    {"Minhas solicitações", "自分の申請", "My requests"},
    {"Monitor de produção", "製造モニター", "Production monitor"},
    {"Montar orçamento", "見積作成", "Quote builder"},
    {"Mural", "掲示板", "Notice board"},
    {"Notas de entrega", "納品書", "Delivery notes"},
    {"Novos cadastros", "新規登録", "New registrations"},
    {"Operação 7", "オペレーション 7", "Operation 7"},
    {"Operação e documentos", "業務と書類", "Operations and documents"},
    {"Operações", "オペレーション", "Operations"},
    {"Ordens de serviço", "作業指示", "Work orders"},
    {"Orçamentos", "見積", "Quotes"},
    {"Pagamentos a terceirizados", "外注先への支払", "Outsourced payments"},
    {"Painel comercial", "営業ダッシュボード", "Sales dashboard"},
    {"Painel de estoque", "在庫パネル", "Stock panel"},
    {"Painel de relatórios", "レポートパネル", "Reports panel"},
    {"Patrimônio", "資産", "Assets"},
    {"Pedidos de compra e reposição", "購入・補充の申請", "Purchase and restock requests"},
    {"Pedidos do chão", "現場からの依頼", "Floor requests"},
    {"Pedir reunião", "打ち合わせを依頼", "Ask for a meeting"},
    {"Pessoas", "人", "People"},
    {"Pessoas / RH", "人事", "People / HR"},
    {"Planilha de turnos", "シフト表", "Shift sheet"},
    {"Ponto", "勤怠", "Time clock"},
    {"Ponto externo", "外部打刻", "External time clock"},
    {"Portal do pré-cadastro", "事前登録ポータル", "Pre-registration portal"},
    {"Prestação de serviços", "役務提供", "Service provision"},
    {"Produção", "製造", "Production"},
    {"Projetos", "プロジェクト", "Projects"},
    {"Pré-cadastro", "事前登録", "Pre-registration"},
    {"Página de exemplo", "サンプルページ", "Sample page"},
    {"Quadro da equipe", "チームボード", "Team board"},
    {"Quadro da fábrica", "工場ボード", "Factory board"},
    {"Qualidade", "品質", "Quality"},
    {"Recebimento (受入)", "受入", "Goods receiving"},
    {"Recebimento de materiais", "資材の受入", "Materials receiving"},
    {"Recebimento do pedido PO-12", "発注 PO-12 の受入", "Receiving of order PO-12"},
    {"Receita de vendas", "売上", "Sales revenue"},
    {"Recibo 2", "領収書 2", "Receipt 2"},
    {"Recibos de despesas", "経費の領収書", "Expense receipts"},
    {"Regras de jornada", "勤務ルール", "Work schedule rules"},
    {"Relatar um problema", "問題を報告", "Report a problem"},
    {"Relatório de entregas", "配送レポート", "Delivery report"},
    {"Relatório de horas", "時間レポート", "Hours report"},
    {"Relatório de ponto", "勤怠レポート", "Attendance report"},
    {"Relatório diário", "日報", "Daily report"},
    {"Relatório financeiro mensal", "月次財務レポート", "Monthly financial report"},
    {"Relatórios", "レポート", "Reports"},
    {"Rotina", "日常業務", "Routine"},
    {"Serviços · entrada e saída", "サービス · 入出庫", "Services · in and out"},
    {"Sistema", "システム", "System"},
    {"TV", "テレビ", "TV"},
    {"Tarefa #12 — Inspeção da linha 2", "タスク #12 — ライン2の点検",
     "Task #12 — Line 2 inspection"},
    {"Tarefas", "タスク", "Tasks"},
    {"Tarefas por departamento", "部門別タスク", "Tasks by department"},
    {"Telas", "画面", "Screens"},
    {"Tempo de fabricação", "製造時間", "Manufacturing time"},
    {"Tempo por tarefa", "タスク別時間", "Time per task"},
    {"Terceirizados", "外注", "Outsourced"},
    {"Uso da hospedagem", "ホスティング使用量", "Hosting usage"},
    {"Uso de IA", "AI 使用量", "AI usage"},
    {"Usuários do sistema", "システムユーザー", "System users"},
    {"Vendas", "営業", "Sales"},
    {"Vendas e projeto", "営業とプロジェクト", "Sales and projects"},
    {"Visão financeira", "財務ビュー", "Financial view"},
    {"Visão geral financeira", "財務の概要", "Financial overview"},
    {"Área SaaS", "SaaS エリア", "SaaS area"},
    {"{1}/mês", "{1}/月", "{1}/month"},
};

// Takes the file's name without its extension and returns the raw bytes of that JSON file in the
// data folder's rail_menu directory. The name is joined into the path as it is; the route below
// calls this only after `part` has matched a fixed word, so the names that arrive are "profile"
// and "marketplace". Unlike the menu files, these don't depend on the host.
QByteArray railPart(const KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/rail_menu/") + name + QStringLiteral(".json"));
    // A file that can't be opened gives an empty array. The callers parse that into an empty
    // object and still answer 200, with just the fields they insert themselves, such as the badge
    // and the position.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The staff badge's QR code as "data:image/png;base64,…".
QString badgeQr(const QString &text)
{
    // The code is drawn as pixels in three steps: ZXing lays out the modules, the loops copy them
    // into an image, and Qt packs the image as PNG. The text must not be empty and must fit in a
    // QR code, because ZXing throws on what it can't encode.
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // The blank border round the code is one module wide, which leaves more of the small picture
    // to the modules themselves.
    writer.setMargin(1);
    // 132 × 132 is the size asked for, and ZXing scales the modules by a whole number to fit it: a
    // code of 21 modules gets 6 pixels for each (126 in all) and the rest becomes border. A code
    // that needs more room comes back larger, so the image below takes its size from the matrix
    // and not from 132.
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 132, 132);
    // One grey byte per pixel is enough for black and white. A new QImage holds uninitialised
    // memory, so the loops have to write each pixel, the white ones too.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        // A set bit is a dark module. Both calls take the column first, so x and y must stay in
        // this order in each of them or the code comes out mirrored along its diagonal.
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    QByteArray png;
    // The buffer writes straight into `png`, so the array has to be declared first and outlive it.
    // QBuffer holds nothing back, and the bytes are complete as soon as save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named here: a device has no file name whose extension could tell Qt
    // which one to write.
    image.save(&buffer, "PNG");
    // Base64 consists of ASCII characters only, so the Latin-1 conversion loses nothing.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

/// The rail's module catalogue is the web menu (the areas' entries merged in), each section with
/// every group and item and marked hidden as the user's hidden list says, and nothing more: the
/// More tab lists the same menu, so both count and list the same modules and sections.
QJsonArray railCatalogue(const KSampleServer &server, const QString &host, const QJsonObject &rail)
{
    // The path is written out because the request being answered is for rail_menu.php. It must
    // stay equal to the path of the web menu route at the end of this file, which reads the same
    // data file for the same host; otherwise the two menus drift apart. If the file is missing or
    // isn't an object, the catalogue is an empty array.
    const QJsonObject web =
        QJsonDocument::fromJson(
            server.dataFile(host, QStringLiteral("/api/mobile/brisel/v1/web_menu.php")))
            .object();
    // The hidden list sits in the rail's own data as hidden.sections. If either level is absent,
    // the Qt conversions give an empty object or array, and no section is marked hidden.
    const QJsonArray hiddenIds =
        rail.value(QLatin1String("hidden")).toObject().value(QLatin1String("sections")).toArray();
    QJsonArray catalogue;
    for (const QJsonValue &value : web.value(QLatin1String("sections")).toArray()) {
        // A Qt JSON object is a value, so this is a copy. The mark has to be inserted before the
        // copy is appended, since a later change wouldn't reach the catalogue.
        QJsonObject section = value.toObject();
        const QString id = section.value(QLatin1String("id")).toString();
        // Each section gets the mark, true or false, and a "hidden" that the web menu brought
        // along is overwritten. With the list ["a"], section "a" gets true and section "b" false.
        // The comparison includes the JSON type: a number 3 in the list doesn't match the id "3".
        section.insert(QLatin1String("hidden"), hiddenIds.contains(QJsonValue(id)));
        catalogue.append(section);
    }
    // The sections keep the web menu's order, and hidden ones stay in the list with their mark
    // instead of being dropped.
    return catalogue;
}

// Chooses the answer by `part`. The two named parts come from small files shared by all hosts; a
// missing or unknown `part` falls through to the last branch and gets the rail itself.
const KSampleRoute kRailMenu(
    "GET", "/api/mobile/brisel/v1/rail_menu.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString part = exchange->request().queryValue(QStringLiteral("part"));
        // Read once for all three branches. Each of them passes it to kSampleInLanguage together
        // with the one phrase table, so a new menu name needs its row in that table whichever
        // branch it appears in.
        const KSampleLang lang = kSampleLangOf(exchange->request());
        if (part == u"profile") {
            QJsonObject profile = QJsonDocument::fromJson(railPart(server, part)).object();
            // The badge text is fixed and doesn't depend on who is signed in. insert() replaces a
            // "badge" that the profile file may already hold, and the same goes for the position
            // below.
            profile.insert(QStringLiteral("badge"), badgeQr(QStringLiteral("BRISEL-STAFF-0007")));
            // Her role is the company's (sample_company.h), put in the asked language below.
            profile.insert(QStringLiteral("position"),
                           kSampleRoleOf(kSampleDemoPerson(), KSampleLang::Pt));
            // The translation comes last, on the finished object, so that the position inserted
            // just above, still in Portuguese, goes through it as well.
            kSampleJson(exchange, 200,
                        QJsonDocument(kSampleInLanguage(profile, lang, kMenuPhrases))
                            .toJson(QJsonDocument::Compact));
        } else if (part == u"marketplace") {
            // The maker's own workspace (the demo's default) is the core one: its help opens
            // the guide in the app. Other workspaces keep theirs on the web.
            QJsonObject market = QJsonDocument::fromJson(railPart(server, part)).object();
            // The host is compared exactly. For other hosts nothing is inserted, so a "core" value
            // already in the marketplace file would stay as it is.
            if (exchange->request().host() == u"core.brisel.test")
                market.insert(QStringLiteral("core"), true);
            kSampleJson(exchange, 200,
                        QJsonDocument(kSampleInLanguage(market, lang, kMenuPhrases))
                            .toJson(QJsonDocument::Compact));
        } else {
            const QString host = exchange->request().host();
            // Here the data file is looked up by the request's own path and host, so workspaces
            // can have different rails.
            QJsonObject menu =
                QJsonDocument::fromJson(server.dataFile(host, exchange->request().path)).object();
            // The object is empty if the file is missing, isn't a JSON object or is just {}. The
            // exchange is then handed to serveFile, and the return keeps the code below from
            // answering it a second time.
            if (menu.isEmpty()) {
                server.serveFile(exchange);
                return;
            }
            // Replaces any "modules" in the rail file. The whole rail object is passed along
            // because railCatalogue needs its hidden list.
            menu.insert(QStringLiteral("modules"), railCatalogue(server, host, menu));
            // QA pictures show the classic desktop sidebar: the rail is off for the QA account.
            if (exchange->request().header("Authorization") == "Bearer sample-qa-token")
                menu.insert(QStringLiteral("enabled"), false);
            // By now the web menu's sections are part of the object, so a single translation
            // covers the rail's own names and the catalogue's alike.
            kSampleJson(exchange, 200,
                        QJsonDocument(kSampleInLanguage(menu, lang, kMenuPhrases))
                            .toJson(QJsonDocument::Compact));
        }
    });

// Answers the data file that railCatalogue also reads, but without the hidden marks, which exist
// only in the rail's copy of the sections.
const KSampleRoute
    kWebMenu("GET", "/api/mobile/brisel/v1/web_menu.php",
             [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                 const KLocalHttpRequest &request = exchange->request();
                 const QJsonDocument menu =
                     QJsonDocument::fromJson(server.dataFile(request.host(), request.path));
                 // The test is for an object, not for content: a file holding {} is answered here
                 // as {}, while the rail route above hands that case to serveFile. A missing or
                 // unreadable file gives a null document and takes this branch.
                 if (!menu.isObject()) {
                     server.serveFile(exchange);
                     return;
                 }
                 // Uses the same phrase table as the rail's catalogue, so that a section bears the
                 // same name in both answers.
                 kSampleJson(exchange, 200,
                             QJsonDocument(kSampleInLanguage(menu.object(), kSampleLangOf(request),
                                                             kMenuPhrases))
                                 .toJson(QJsonDocument::Compact));
             });

} // namespace
