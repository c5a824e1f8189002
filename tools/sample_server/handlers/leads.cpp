// The demo company's leads inbox.
//   GET  leads_page.php                  the leads page: texts, counts, the website,
//        hand-entered and archived leads, the status catalogue and the latest entries
//   POST leads_page.php {"action":"lead_approve"|"lead_archive"|"lead_restore"|
//        "lead_convert_client"|"lead_delete","id":"<id>"}   changes the lead in memory and
//        answers {"message":…}; the lead "pre_locked" answers 403 "Sem permissão"
//   GET  leads_page.php?quote=<id>      one website quote request in full: contact, form
//        answers, 3D parts, materials, work scope, price preview and attachments
//   POST leads_page.php {"action":"quote_delete","id":<integer>}   removes a website quote
//        request in memory
//   POST leads_page.php {"action":"quote_status","id":<integer>,"status":…}   changes its
//        status; {"action":"quote_analysis","id":<integer>} links a new sales analysis and
//        answers its "open_url"
//   GET  leads_page.php?lead=<id>       one lead in full (pre_ana_01 carries every section;
//        other leads their record and empty sections)
//   POST leads_page.php {"action":"lead_comment","id":…,"body":…[,"correction":1]} adds a
//        comment ("falha" answers 500); {"action":"lead_comment_resolve","comment_id":<n>}
//        marks a correction resolved
// Web addresses point at the asking host.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace sampleleads {

/// The page's texts in the languages the workspace answers in (codes and the names of people
/// and companies stay as written).
const KSamplePhrase kLeadsPhrases[] = {
    {"Cadastro de leads", "リード登録", "Leads register"},
    {"Orçamentos do site", "サイトからの見積依頼", "Website quotes"},
    {"Pré-cadastros e leads", "仮登録とリード", "Pre-registrations and leads"},
    {"Acompanhe quem chegou pelo site ou foi cadastrado pela equipe, aprove e converta em "
     "clientes.",
     "サイトから来た人やチームが登録した人を追跡し、承認して顧客に変換します。",
     "Follow who came through the website or was registered by the team, approve them and turn "
     "them into clients."},
    {"Novo lead", "新規リード", "New lead"},
    {"Todos", "すべて", "All"},
    {"Site: %d", "サイト: %d", "Website: %d"},
    {"Manual: %d", "手入力: %d", "Manual: %d"},
    {"Convertidos em clientes", "顧客に変換済み", "Converted into clients"},
    {"Resumo", "概要", "Summary"},
    {"Site", "サイト", "Website"},
    {"Arquivados", "アーカイブ", "Archived"},
    {"Cadastrados pela equipe", "チーム登録", "Registered by the team"},
    {"Pré-cadastros enviados pelo site", "サイトから届いた仮登録",
     "Pre-registrations sent through the website"},
    {"Leads cadastrados pela equipe comercial", "営業チームが登録したリード",
     "Leads registered by the sales team"},
    {"Aguardando análise", "確認待ち", "Awaiting review"},
    {"Prontos para visita e orçamento", "訪問・見積の準備完了", "Ready for a visit and a quote"},
    {"Fora do funil no momento", "現在ファネル外", "Out of the funnel for now"},
    {"Site · novos", "サイト · 新規", "Website · new"},
    {"Site · aprovados", "サイト · 承認済み", "Website · approved"},
    {"Site · arquivados", "サイト · アーカイブ", "Website · archived"},
    {"Equipe · novos", "チーム · 新規", "Team · new"},
    {"Equipe · aprovados", "チーム · 承認済み", "Team · approved"},
    {"Equipe · arquivados", "チーム · アーカイブ", "Team · archived"},
    {"MAIS RECENTES", "最新", "LATEST"},
    {"Nenhum registro", "登録はありません", "No records"},
    {"Buscar por nome, e-mail, telefone, empresa…", "名前・メール・電話・会社で検索…",
     "Search by name, e-mail, phone, company…"},
    {"Resultados", "結果", "Results"},
    {"Manual", "手入力", "Manual"},
    {"Nenhum pré-cadastro do site.", "サイトからの仮登録はありません。",
     "No website pre-registrations."},
    {"Nenhum lead arquivado.", "アーカイブされたリードはありません。", "No archived leads."},
    {"Nenhum lead cadastrado pela equipe.", "チームが登録したリードはありません。",
     "No leads registered by the team."},
    {"Pessoa", "人物", "Person"},
    {"Empresa", "会社", "Company"},
    {"Acessos", "アクセス", "Visits"},
    {"Situação", "状態", "Status"},
    {"Arquivado há", "アーカイブから", "Archived for"},
    {"Necessidade", "ニーズ", "Need"},
    {"Visita", "訪問", "Visit"},
    {"Ações", "操作", "Actions"},
    {"Visita com endereço", "住所ありの訪問", "Visit with an address"},
    {"Visita sem endereço", "住所なしの訪問", "Visit without an address"},
    {"%d fotos", "写真 %d 枚", "%d photos"},
    {"%d prévias", "プレビュー %d 件", "%d previews"},
    {"Ver", "表示", "View"},
    {"Aprovar", "承認", "Approve"},
    {"Arquivar", "アーカイブ", "Archive"},
    {"Restaurar", "復元", "Restore"},
    {"Converter lead", "リードを変換", "Convert lead"},
    {"Excluir", "削除", "Delete"},
    {"O lead passa para a equipe comercial.", "リードは営業チームに渡ります。",
     "The lead goes to the sales team."},
    {"O lead sai do funil e fica nos arquivados.",
     "リードはファネルから外れ、アーカイブに入ります。",
     "The lead leaves the funnel and stays in the archive."},
    {"O lead volta para a lista de origem.", "リードは元のリストに戻ります。",
     "The lead goes back to the list it came from."},
    {"Converter em cliente", "顧客に変換", "Convert into a client"},
    {"Cria o cadastro do cliente com os dados do lead.", "リードの情報で顧客を登録します。",
     "Creates the client's record from the lead's details."},
    {"Excluir lead", "リードを削除", "Delete lead"},
    {"Esta ação não pode ser desfeita.", "この操作は元に戻せません。", "This cannot be undone."},
    {"Orçamento", "見積", "Quote"},
    {"Abre o orçamento deste lead no sistema web.", "このリードの見積を Web システムで開きます。",
     "Opens this lead's quote in the web system."},
    {"Demanda", "案件", "Demand"},
    {"Abre a demanda deste lead no sistema web.", "このリードの案件を Web システムで開きます。",
     "Opens this lead's demand in the web system."},
    {"Cliente", "顧客", "Client"},
    {"Este lead já foi convertido em cliente.", "このリードはすでに顧客に変換されています。",
     "This lead has already been converted into a client."},
    {"Você não pode converter este lead em cliente.",
     "このリードを顧客に変換する権限がありません。", "You cannot convert this lead into a client."},
    {"Orçamentos pedidos pelo site", "サイトからの見積依頼",
     "Quotes asked for through the website"},
    {"Pedidos de orçamento enviados pelo formulário do site da empresa.",
     "会社サイトのフォームから届いた見積依頼です。",
     "Quote requests sent through the company website's form."},
    {"Tipo", "種類", "Type"},
    {"Buscar", "検索", "Search"},
    {"Limpar filtros", "絞り込みを解除", "Clear filters"},
    {"Nenhum pedido de orçamento.", "見積依頼はありません。", "No quote requests."},
    {"Nenhum resultado para os filtros.", "条件に合う結果はありません。",
     "No results for the filters."},
    {"Título", "件名", "Title"},
    {"Contato", "連絡先", "Contact"},
    {"Data", "日付", "Date"},
    {"Excluir pedido", "依頼を削除", "Delete request"},
    {"O pedido será excluído definitivamente.", "依頼は完全に削除されます。",
     "The request will be deleted for good."},
    {"Pedido", "依頼", "Request"},
    {"Materiais", "材料", "Materials"},
    {"Escopo de trabalho", "作業範囲", "Work scope"},
    {"Prévia de preço", "概算価格", "Price preview"},
    {"Tempo estimado", "見込み時間", "Estimated time"},
    {"Prazo", "納期", "Due date"},
    {"Serviços", "サービス", "Services"},
    {"Total", "合計", "Total"},
    {"Anexos", "添付ファイル", "Attachments"},
    {"E-mail", "メール", "E-mail"},
    {"Abrir análise", "分析を開く", "Open analysis"},
    {"Criar análise", "分析を作成", "Create analysis"},
    {"Marcar em análise", "検討中にする", "Mark as under review"},
    {"Marcar convertido", "変換済みにする", "Mark as converted"},
    {"Criar a análise de vendas?", "営業分析を作成しますか?", "Create the sales analysis?"},
    {"Uma análise será criada com os dados deste pedido.", "この依頼の情報で分析を作成します。",
     "An analysis will be made from this request's details."},
    {"Novo", "新規", "New"},
    {"Aprovado", "承認済み", "Approved"},
    {"Arquivado", "アーカイブ", "Archived"},
    {"{1} · {2}", "{1} · {2}", "{1} · {2}"},
    {"há {1} horas", "{1} 時間前", "{1} hours ago"},
    {"há {1} dias", "{1} 日前", "{1} days ago"},
    {"há {1} semanas", "{1} 週間前", "{1} weeks ago"},
    {"ontem", "昨日", "yesterday"},
    {"Comércio", "小売", "Retail"},
    {"Forno novo para a linha de pães", "パンのライン用の新しいオーブン",
     "New oven for the bread line"},
    {"Indústria", "製造業", "Industry"},
    {"Mezanino metálico", "鉄骨中二階", "Steel mezzanine"},
    {"Troca do portão da fábrica", "工場の門扉の交換", "Replacing the factory gate"},
    {"Portão de correr automatizado", "自動引き戸門扉", "Automated sliding gate"},
    {"Portão atual trava com frequência", "今の門扉はよく動かなくなる",
     "The current gate often jams"},
    {"Março de 2027", "2027年3月", "March 2027"},
    {"Fevereiro de 2027", "2027年2月", "February 2027"},
    {"Escritório", "事務所", "Office"},
    {"Escada helicoidal", "らせん階段", "Spiral staircase"},
    {"Prazo curto da obra", "工期が短い", "Tight site deadline"},
    {"Construtora", "建設会社", "Builder"},
    {"Guarda-corpo de vidro", "ガラス手すり", "Glass guardrail"},
    {"Logística", "物流", "Logistics"},
    {"Cobertura para doca", "ドックの屋根", "Dock roof"},
    {"Vitrine refrigerada", "冷蔵ショーケース", "Refrigerated display case"},
    {"Agronegócio", "農業関連", "Agribusiness"},
    {"Silo metálico", "金属サイロ", "Steel silo"},
    {"Em análise", "検討中", "Under review"},
    {"Convertido", "変換済み", "Converted"},
    {"Mezanino metálico para estoque", "在庫用の鉄骨中二階", "Steel mezzanine for stock"},
    {"Área de 120 m² com escada e guarda-corpo", "階段と手すり付きの 120 m²",
     "120 m² area with stairs and guardrail"},
    {"Desenvolvimento de projeto", "設計開発", "Project development"},
    {"Portão de correr", "引き戸門扉", "Sliding gate"},
    {"Serviço geral", "一般作業", "General service"},
    {"Chapas cortadas a laser", "レーザー切断板", "Laser-cut sheets"},
    {"Aço inox 304, 3 mm", "ステンレス 304、3 mm", "Stainless steel 304, 3 mm"},
    {"Material guiado", "材料ガイド付き", "Guided material"},
    {"Pedido sem título", "件名なしの依頼", "Untitled request"},
    {"Desenvolvimento de sistema", "システム開発", "System development"},
    {"Suporte para painéis solares", "太陽光パネル架台", "Solar panel support"},
    {"Material sob medida", "特注材料", "Made-to-measure material"},
    {"Consultoria de layout fabril", "工場レイアウトのコンサルティング",
     "Factory layout consulting"},
    {"Reorganização da linha 2", "2 号ラインの再編", "Reorganising line 2"},
    {"Consultoria", "コンサルティング", "Consulting"},
    {"Central do lead", "リードセンター", "Lead centre"},
    {"Abrir portal do cliente", "顧客ポータルを開く", "Open client portal"},
    {"Cadastro", "登録", "Record"},
    {"Preparação", "準備", "Preparation"},
    {"Relacionamento", "関係構築", "Relationship"},
    {"Conversão", "変換", "Conversion"},
    {"Pronta", "完了", "Ready"},
    {"Pendente", "未完了", "Pending"},
    {"Visitas", "訪問", "Visits"},
    {"Reunião", "打合せ", "Meeting"},
    {"Tarefas", "タスク", "Tasks"},
    {"Documentos", "書類", "Documents"},
    {"Análise", "分析", "Analysis"},
    {"Histórico", "履歴", "History"},
    {"Prévias", "プレビュー", "Previews"},
    {"Tarefas antigas", "過去のタスク", "Earlier tasks"},
    {"1. Gestão", "1. 管理", "1. Management"},
    {"2. Conversão", "2. 変換", "2. Conversion"},
    {"O lead passa para a lista de aprovados.", "リードは承認済みリストに移ります。",
     "The lead moves to the approved list."},
    {"O lead vai para o arquivo.", "リードはアーカイブに移ります。",
     "The lead goes to the archive."},
    {"O lead volta para a lista ativa.", "リードは有効なリストに戻ります。",
     "The lead goes back to the active list."},
    {"Abrir demanda", "案件を開く", "Open demand"},
    {"Cria o cliente com os dados do lead.", "リードの情報で顧客を作成します。",
     "Creates the client from the lead's details."},
    {"Este lead já virou cliente.", "このリードはすでに顧客です。",
     "This lead is already a client."},
    {"A conversão ainda não está liberada.", "変換はまだできません。",
     "Conversion is not open yet."},
    {"Visão geral", "概要", "Overview"},
    {"Editar", "編集", "Edit"},
    {"Ideia", "アイデア", "Idea"},
    {"Dor", "課題", "Pain point"},
    {"Entrega esperada", "期待する成果", "Expected delivery"},
    {"Plano de visita", "訪問計画", "Visit plan"},
    {"Modo", "方法", "Mode"},
    {"Visita no endereço", "住所へ訪問", "Visit at the address"},
    {"Não definido", "未定", "Not set"},
    {"Endereço", "住所", "Address"},
    {"Observações", "備考", "Notes"},
    {"Responsável", "担当", "Owner"},
    {"Departamento", "部門", "Department"},
    {"Fotos do projeto", "案件の写真", "Project photos"},
    {"Fotos da visita", "訪問の写真", "Visit photos"},
    {"Arquivos da análise", "分析のファイル", "Analysis files"},
    {"Nenhuma tarefa vinculada.", "関連するタスクはありません。", "No linked tasks."},
    {"Tarefas criadas no módulo de projetos.", "プロジェクトで作成したタスクです。",
     "Tasks made in the projects module."},
    {"Nova tarefa na web", "Web で新しいタスク", "New task on the web"},
    {"Sem histórico.", "履歴はありません。", "No history."},
    {"Comentários", "コメント", "Comments"},
    {"Comentários internos da equipe de vendas.", "営業チームの社内コメントです。",
     "The sales team's internal comments."},
    {"Nenhum comentário.", "コメントはありません。", "No comments."},
    {"Correção", "修正依頼", "Correction"},
    {"Resolvido", "解決済み", "Resolved"},
    {"Resolvido por %s", "%s が解決", "Resolved by %s"},
    {"Marcar como resolvido", "解決済みにする", "Mark as resolved"},
    {"Escreva um comentário…", "コメントを書く…", "Write a comment…"},
    {"Pedir correção", "修正を依頼", "Ask for a correction"},
    {"Enviar", "送信", "Send"},
    {"Orçamento padrão", "標準見積", "Standard quote"},
    {"Orçamento externo", "外部見積", "External quote"},
    {"Abertas", "未完了", "Open"},
    {"Concluídas", "完了", "Done"},
    {"Concluída em", "完了日", "Done on"},
    {"Levantar medidas do galpão", "倉庫の採寸", "Measure the warehouse"},
    {"Concluída", "完了", "Done"},
    {"Medidas conferidas com a trena a laser.", "レーザー距離計で寸法を確認しました。",
     "Measurements checked with the laser meter."},
    {"Alta", "高", "High"},
    {"Engenharia", "技術", "Engineering"},
    {"Aprovar layout do mezanino", "中二階のレイアウトを承認", "Approve the mezzanine layout"},
    {"Bloqueada", "ブロック中", "Blocked"},
    {"Média", "中", "Medium"},
    {"Preparar orçamento", "見積を準備", "Prepare the quote"},
    {"Em andamento", "進行中", "In progress"},
    {"Aguardando cotação do aço.", "鋼材の見積待ち。", "Waiting for the steel quotation."},
    {"Comercial", "営業", "Sales"},
    {"Origem", "流入元", "Source"},
    {"Formulário do site", "サイトのフォーム", "Website form"},
    {"Segmento", "業種", "Segment"},
    {"Porte", "規模", "Size"},
    {"Média empresa", "中規模企業", "Mid-sized company"},
    {"Criado em", "作成日", "Created on"},
    {"Visita técnica ao galpão; cliente quer mezanino de 120 m².",
     "倉庫への技術訪問。顧客は 120 m² の中二階を希望。",
     "Technical visit to the warehouse; the client wants a 120 m² mezzanine."},
    {"Lead aprovado", "リードを承認しました", "Lead approved"},
    {"Status: novo → aprovado", "状態: 新規 → 承認済み", "Status: new → approved"},
    {"Sistema", "システム", "System"},
    {"Lead recebido pelo site", "サイトからリードを受信", "Lead received through the website"},
    {"Formulário de contato", "問い合わせフォーム", "Contact form"},
    {"Visita agendada", "訪問を予定", "Visit scheduled"},
    {"Escopo", "範囲", "Scope"},
    {"Mezanino metálico de 120 m²", "120 m² の鉄骨中二階", "120 m² steel mezzanine"},
    {"Riscos", "リスク", "Risks"},
    {"Piso existente precisa de laudo.", "既存の床には診断書が必要。",
     "The existing floor needs a survey report."},
    {"Conferir a carga do piso antes do orçamento.", "見積の前に床の耐荷重を確認すること。",
     "Check the floor load before the quote."},
    {"Telefone corrigido no cadastro.", "登録の電話番号を修正しました。",
     "Phone number corrected in the record."},
    {"Português", "ポルトガル語", "Portuguese"},
    {"Tipo de estrutura", "構造の種類", "Structure type"},
    {"Área aproximada", "おおよその面積", "Approximate area"},
    {"Prazo desejado", "希望納期", "Wanted by"},
    {"Até março de 2027", "2027年3月まで", "By March 2027"},
    {"Acesso para empilhadeira sob o mezanino.", "中二階の下にフォークリフトが通れること。",
     "Forklift access under the mezzanine."},
    {"Viga I", "I 形鋼", "I beam"},
    {"Estrutura principal", "主構造", "Main structure"},
    {"Chapa", "鋼板", "Sheet"},
    {"Aço SS400", "鋼材 SS400", "Steel SS400"},
    {"Tubo quadrado", "角パイプ", "Square tube"},
    {"Tubos", "パイプ", "Tubes"},
    {"Quadrado", "角形", "Square"},
    {"Chapa xadrez", "縞鋼板", "Checker plate"},
    {"Chapas", "鋼板", "Sheets"},
    {"Parafuso sextavado", "六角ボルト", "Hex bolt"},
    {"Fixação", "固定", "Fastening"},
    {"Corte e furação", "切断・穴あけ", "Cutting and drilling"},
    {"Soldagem", "溶接", "Welding"},
    {"{1} dias úteis", "{1} 営業日", "{1} working days"},
    {"日本語", "日本語", "Japanese"},
    {"Material", "材料", "Material"},
    {"Aço inox 304", "ステンレス 304", "Stainless steel 304"},
    {"Espessura", "厚さ", "Thickness"},
    {"Chapa inox 304", "ステンレス板 304", "Stainless sheet 304"},
    {"Corte a laser", "レーザー切断", "Laser cutting"},
    {"Serviço", "サービス", "Service"},
    {"Controle de pedidos da padaria", "パン屋の注文管理", "Bakery order tracking"},
    {"Cantoneira", "アングル", "Angle bar"},
    {"Aço galvanizado", "亜鉛めっき鋼", "Galvanised steel"},
    {"English", "英語", "English"},
    {"Visita técnica", "技術訪問", "Technical visit"},
    {"Pedido excluído", "依頼を削除しました", "Request deleted"},
    {"Status atualizado", "状態を更新しました", "Status updated"},
    {"Análise criada", "分析を作成しました", "Analysis created"},
    {"Ampliar a área de picking", "ピッキングエリアを広げる", "Enlarge the picking area"},
    {"Falta de espaço no galpão", "倉庫のスペース不足", "Not enough room in the warehouse"},
    {"Rua A 10", "A 通り 10", "Rua A 10"},
    {"Portão lateral", "横の門", "Side gate"},
    {"Lead não encontrado", "リードが見つかりません", "Lead not found"},
    {"Não foi possível salvar", "保存できませんでした", "Could not save"},
    {"Comentário enviado", "コメントを送信しました", "Comment sent"},
    {"Correção resolvida", "修正依頼を解決しました", "Correction resolved"},
    {"Comentário não encontrado", "コメントが見つかりません", "Comment not found"},
    {"Lead arquivado", "リードをアーカイブしました", "Lead archived"},
    {"Lead restaurado", "リードを復元しました", "Lead restored"},
    {"Cliente criado a partir do lead", "リードから顧客を作成しました",
     "Client created from the lead"},
    {"Lead excluído", "リードを削除しました", "Lead deleted"},
    {"Pedido não encontrado", "依頼が見つかりません", "Request not found"},
    {"Método não aceito", "このメソッドは使えません", "Method not allowed"},
    {"Sem permissão", "権限がありません", "No permission"},
    {"Cadastro manual", "手入力の登録", "Manual entry"},
};

/// Answers `json` with its texts in the language the request asks for.
void answerLeadsInLanguage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                           const QByteArray &json)
{
    // The handlers write their answers with Portuguese texts, the first column of kLeadsPhrases,
    // and leave the language to this one call. A new message or label therefore needs its own row
    // in that table as well as its literal in the handler.
    kSampleJson(exchange, status,
                kSampleJsonInLanguage(json, kSampleAskedLang(exchange->request()), kLeadsPhrases));
}

// Keys into server.state(). The first two each hold a complete JSON array that takes the place of
// the list read from the data file. The third is only a prefix: the lead's id is appended, so the
// comments of pre_ana_01 live under "leads.comments.pre_ana_01" and each lead's comments are kept
// apart.
const QString kStateKey = QStringLiteral("leads.all");
const QString kQuotesKey = QStringLiteral("leads.quotes");
const QString kCommentsKey = QStringLiteral("leads.comments.");

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

// Reads leads.json anew on each call, so an edit to the file shows on the next request for
// whatever has no stored copy in the server state. A file that cannot be opened, or that does not
// parse as a JSON object, gives an empty object; leadsPage() then still answers, with empty lists
// and zero counts for what is not stored.
QJsonObject pageData(KSampleServer &server, const KLocalHttpRequest &request)
{
    QFile file(server.dataDir() + QStringLiteral("/leads/leads.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The placeholder is replaced in the raw bytes before parsing, which reaches every string at
    // any depth without walking the JSON tree. The host must not bring in characters that need
    // escaping in a JSON string, because the text is parsed afterwards.
    bytes.replace("{base}", hostBase(request).toUtf8());
    return QJsonDocument::fromJson(bytes).object();
}

// Every lead with its list ("bucket"): the stored ones once an action changed them.
QJsonArray allLeads(KSampleServer &server, const QJsonObject &page)
{
    // Validity is tested, not emptiness. Once the last lead has been deleted the stored array is
    // empty but still a valid value, so the list stays empty; a test for emptiness would bring the
    // file's leads back.
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return stored.toJsonArray();
    return page.value(QStringLiteral("leads")).toObject().value(QStringLiteral("all")).toArray();
}

// Gives the id as text whether the JSON holds a string or a number, so that it can be compared
// with the id of a request: "pre_ana_01" stays as it is and 12 becomes "12". A lead with no id at
// all gives "0", as toInteger() falls back to zero.
QString idOf(const QJsonObject &lead)
{
    const QJsonValue id = lead.value(QStringLiteral("id"));
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

// Whatever is neither "new" nor "approved" gets the archived label, an empty or unknown status
// included. A further status needs its own case here, and its label a row in kLeadsPhrases.
QString statusLabel(const QString &status)
{
    if (status == u"new")
        return QStringLiteral("Novo");
    if (status == u"approved")
        return QStringLiteral("Aprovado");
    return QStringLiteral("Arquivado");
}

// The page as the client sees it: the lists, counts per source and status, the rest as stored.
QJsonObject leadsPage(KSampleServer &server, const KLocalHttpRequest &request)
{
    // The page is put together from the file on each request, and nothing computed here is written
    // back to the server state. QJsonObject works by value: block and quotes are copies, which is
    // why each one has to be inserted into page again after its changes.
    QJsonObject page = pageData(server, request);
    QJsonObject block = page.value(QStringLiteral("leads")).toObject();
    const QJsonArray all = allLeads(server, page);
    // The combined list is an internal form in which each lead carries its bucket. The client gets
    // the three separate lists instead, so the combined one is taken out before the block goes
    // back into the page.
    block.remove(QStringLiteral("all"));
    QJsonArray site, leads, archived;
    // The three known statuses start at zero so that their keys are present even when no lead has
    // them. The manual figures start as a copy of the same zeros, and the two objects count
    // separately from there on.
    QJsonObject siteStatus{{"new", 0}, {"approved", 0}, {"archived", 0}};
    QJsonObject manualStatus = siteStatus;
    int converted = 0;
    for (const QJsonValue &entry : all) {
        QJsonObject lead = entry.toObject();
        // take() reads the bucket and removes it in one step, which keeps this internal field out
        // of the answer. It works on a copy of the lead, so the list in the server state keeps its
        // buckets for the next request.
        const QString bucket = lead.take(QStringLiteral("bucket")).toString();
        const QString status = lead.value(QStringLiteral("status")).toString();
        lead.insert(QStringLiteral("status_label"), statusLabel(status));
        const bool fromSite = lead.value(QStringLiteral("source")).toString() == u"site";
        // The reference picks which of the two objects the next line changes; a plain copy here
        // would lose the count. A source other than "site", or none, counts as manual. A status
        // outside the three known ones gets a new key, since a missing value reads as 0 and is
        // stored as 1.
        QJsonObject &perStatus = fromSite ? siteStatus : manualStatus;
        perStatus.insert(status, perStatus.value(status).toInt() + 1);
        // A missing field reads as 0, so a lead without a client id and one with the id 0 both
        // count as not converted. applyAction() gives ids from 100 upwards, which pass this test.
        if (lead.value(QStringLiteral("converted_client_id")).toInteger() > 0)
            ++converted;
        // The bucket alone chooses the list, not the status or the source. A website lead that has
        // been approved thus stays in the site list with its new status. A missing or unknown
        // bucket falls through to the team's leads, so no lead drops out of the page.
        if (bucket == u"site")
            site.append(lead);
        else if (bucket == u"archived")
            archived.append(lead);
        else
            leads.append(lead);
    }
    // The source figures open the site and the leads tabs, so each counts its tab's list;
    // archived leads count only in the total (and in their source's status figures).
    const int siteCount = int(site.size());
    const int manualCount = int(leads.size());
    block.insert(QStringLiteral("site"), site);
    block.insert(QStringLiteral("leads"), leads);
    block.insert(QStringLiteral("archived"), archived);
    block.insert(QStringLiteral("site_status"), siteStatus);
    block.insert(QStringLiteral("manual_status"), manualStatus);
    // "all" covers the archived leads and the two source figures do not, so they need not add up.
    // With 3 leads in the site list, 2 in the team's list and 4 archived, the counts are all 9,
    // site 3 and manual 2, while the status figures of both sources together come to 9.
    block.insert(QStringLiteral("counts"), QJsonObject{{"all", int(all.size())},
                                                       {"site", siteCount},
                                                       {"manual", manualCount},
                                                       {"converted_clients", converted}});
    page.insert(QStringLiteral("leads"), block);
    QJsonObject quotes = page.value(QStringLiteral("site_quotes")).toObject();
    // This makes the same choice between stored and file data as quoteItems(). The two have to
    // agree, otherwise the list here and the page of a single request would show different states
    // after an action.
    const QVariant storedQuotes = server.state().value(kQuotesKey);
    const QJsonArray items = storedQuotes.isValid()
                                 ? storedQuotes.toJsonArray()
                                 : quotes.value(QStringLiteral("items")).toArray();
    // The total sits in the same object as the figures per status and is set from the list's size,
    // while the others start at zero and are counted up. Items with the statuses new, new and
    // converted give all 3, new 2, in_review 0, converted 1 and archived 0.
    QJsonObject perStatus{{"all", int(items.size())},
                          {"new", 0},
                          {"in_review", 0},
                          {"converted", 0},
                          {"archived", 0}};
    for (const QJsonValue &item : items) {
        const QString status = item.toObject().value(QStringLiteral("status")).toString();
        perStatus.insert(status, perStatus.value(status).toInt() + 1);
    }
    quotes.insert(QStringLiteral("items"), items);
    quotes.insert(QStringLiteral("counts"), perStatus);
    page.insert(QStringLiteral("site_quotes"), quotes);
    return page;
}

// The website quote requests: the stored ones once an action changed them.
QJsonArray quoteItems(KSampleServer &server, const QJsonObject &page)
{
    // As with the leads, a stored list that has become empty is still valid and wins over the
    // file, so deleted requests do not come back when the last one goes.
    const QVariant stored = server.state().value(kQuotesKey);
    return stored.isValid() ? stored.toJsonArray()
                            : page.value(QStringLiteral("site_quotes"))
                                  .toObject()
                                  .value(QStringLiteral("items"))
                                  .toArray();
}

// One quote request's page: its list entry with the details of quote_details.json.
std::optional<QJsonObject> quotePage(KSampleServer &server, const KLocalHttpRequest &request,
                                     qint64 id)
{
    // The list page's data is needed for two things here: as the source of the items while nothing
    // is stored, and for the texts under "t" that go into the answer at the end.
    const QJsonObject page = pageData(server, request);
    QJsonObject item;
    // The loop runs through to the end without stopping at a match, so if two entries shared an id
    // the later one would be shown. An item that stays empty means that no entry matched.
    for (const QJsonValue &entry : quoteItems(server, page)) {
        if (entry.toObject().value(QStringLiteral("id")).toInteger() == id)
            item = entry.toObject();
    }
    if (item.isEmpty())
        return std::nullopt;
    // The details only add to the list entry, so a file that cannot be opened does not stop the
    // answer: the quote then consists of the list's fields. leadPage() differs here, as it gives
    // no answer without its details file.
    QFile file(server.dataDir() + QStringLiteral("/leads/quote_details.json"));
    QJsonObject details;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        bytes.replace("{base}", hostBase(request).toUtf8());
        // JSON object keys are text, so the details of request 7 are looked up under "7". A
        // request with no details of its own gives an empty object and goes on with its list entry
        // alone.
        details = QJsonDocument::fromJson(bytes).object().value(QString::number(id)).toObject();
    }
    QJsonObject quote = details.value(QStringLiteral("quote")).toObject();
    // The list entry is laid over the details and wins where both have the same key. That order is
    // what makes a status changed by applyQuoteAction() show on this page, since the action writes
    // to the list and not to the details.
    for (auto it = item.constBegin(); it != item.constEnd(); ++it)
        quote.insert(it.key(), it.value());
    // The address of the linked analysis is derived only when there is a link and neither the
    // entry nor the details already give one. After "quote_analysis" on request 7 the linked
    // record is 207, and the address ends in "sales_record_view?id=207".
    if (quote.value(QStringLiteral("linked_sales_record_id")).toInteger() > 0 &&
        !quote.contains(QStringLiteral("linked_url")))
        quote.insert(
            QStringLiteral("linked_url"),
            hostBase(request) + QStringLiteral("/modules/comercial_vendas/sales_record_view?id=") +
                QString::number(quote.value(QStringLiteral("linked_sales_record_id")).toInteger()));
    // The answer starts from the whole details object, so its other sections go out as the file
    // has them. The quote, the web address and the texts are inserted afterwards and replace keys
    // of the same name.
    QJsonObject answer = details;
    answer.insert(QStringLiteral("quote"), quote);
    answer.insert(QStringLiteral("web_url"),
                  hostBase(request) +
                      QStringLiteral("/modules/comercial_vendas/site_quote_view?id=") +
                      QString::number(id));
    answer.insert(QStringLiteral("t"), page.value(QStringLiteral("t")));
    return answer;
}

// Applies a quote request action to the stored list; the answer, or nothing when the request
// is unknown.
std::optional<QJsonObject> applyQuoteAction(KSampleServer &server, const KLocalHttpRequest &request,
                                            const QJsonObject &body)
{
    // Both ids are compared as integers. toInteger() gives 0 for a JSON string, so the body has to
    // send the id as a number: 7 finds the request, "7" does not.
    const QString verb = body.value(QStringLiteral("action")).toString();
    const qint64 id = body.value(QStringLiteral("id")).toInteger();
    const QJsonObject page = pageData(server, request);
    // The changes are made to this local copy and reach the server state only at the end of a verb
    // that succeeded. The early exits for an unknown status or verb therefore leave the stored
    // list as it was.
    QJsonArray items = quoteItems(server, page);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // toObject() returns a copy, so a verb that edits the item has to put it back with
        // replace(); without that the change would be lost when the list is stored.
        QJsonObject item = items.at(i).toObject();
        if (item.value(QStringLiteral("id")).toInteger() != id)
            continue;
        QJsonObject answer;
        if (verb == u"quote_delete") {
            // Removing an element shifts the later ones down by one, which would make the loop
            // skip an entry if it went on. It does not: this pass stores the list and returns.
            items.removeAt(i);
            answer.insert(QStringLiteral("message"), QStringLiteral("Pedido excluído"));
        } else if (verb == u"quote_status") {
            // The new status is checked against the catalogue in leads.json, which also supplies
            // the label, so the key and the label stay a pair. A status that is not there, or has
            // an empty label, gives no answer, and the route turns that into the same 404 as an
            // unknown request.
            const QString status = body.value(QStringLiteral("status")).toString();
            QString label;
            for (const QJsonValue &entry : page.value(QStringLiteral("site_quotes"))
                                               .toObject()
                                               .value(QStringLiteral("status_catalog"))
                                               .toArray()) {
                if (entry.toObject().value(QStringLiteral("key")).toString() == status)
                    label = entry.toObject().value(QStringLiteral("label")).toString();
            }
            if (label.isEmpty())
                return std::nullopt;
            item.insert(QStringLiteral("status"), status);
            item.insert(QStringLiteral("status_label"), label);
            items.replace(i, item);
            answer.insert(QStringLiteral("message"), QStringLiteral("Status atualizado"));
        } else if (verb == u"quote_analysis") {
            // The record's number is derived from the request's id, so request 3 is linked to 203,
            // and asking again gives 203 once more instead of a second record. The value is above
            // zero for positive ids, which quotePage() needs in order to add the link's address.
            // The request's status is left alone.
            const qint64 record = 200 + id;
            item.insert(QStringLiteral("linked_sales_record_id"), record);
            items.replace(i, item);
            answer.insert(QStringLiteral("message"), QStringLiteral("Análise criada"));
            answer.insert(QStringLiteral("open_url"),
                          hostBase(request) +
                              QStringLiteral("/modules/comercial_vendas/sales_record_view?id=") +
                              QString::number(record));
        } else {
            return std::nullopt;
        }
        // The whole list is stored, not just the changed item. From here on the lookups take their
        // items from the state, and later edits to the items in leads.json have no effect while
        // this value is there.
        server.state().insert(kQuotesKey, items);
        return answer;
    }
    return std::nullopt;
}

// The comments of a lead: the stored ones once a post changed them.
QJsonArray leadComments(KSampleServer &server, const QString &id, const QJsonObject &details)
{
    // The key is made per lead, so a post on one lead does not touch the comments of another.
    // While nothing is stored, only pre_ana_01 takes comments from the details file; the other
    // leads start with none, although the same file is read for them.
    const QVariant stored = server.state().value(kCommentsKey + id);
    if (stored.isValid())
        return stored.toJsonArray();
    return id == u"pre_ana_01" ? details.value(QStringLiteral("comments")).toArray() : QJsonArray();
}

// One lead's page: its record as the list has it, the texts, and the sections of
// lead_details.json for the demo lead.
std::optional<QJsonObject> leadPage(KSampleServer &server, const KLocalHttpRequest &request,
                                    const QString &id)
{
    // applyComment() uses this method too, both to find out whether the lead exists and to get its
    // current comments. A change to when it returns nothing also changes which comment posts are
    // refused.
    const QJsonObject page = pageData(server, request);
    QJsonObject record;
    for (const QJsonValue &entry : allLeads(server, page)) {
        // The search covers the combined list, so archived leads can be opened as well. idOf()
        // turns numeric ids into text, which lets a lead with the id 12 be found by "?lead=12".
        if (idOf(entry.toObject()) == id)
            record = entry.toObject();
    }
    if (record.isEmpty())
        return std::nullopt;
    // The bucket is internal and leaves the copy here, as it does in leadsPage(). The status label
    // is worked out from the current status on each request, because applyAction() changes the
    // status without touching a label.
    record.remove(QStringLiteral("bucket"));
    const QString status = record.value(QStringLiteral("status")).toString();
    record.insert(QStringLiteral("status_label"), statusLabel(status));
    const bool fromSite = record.value(QStringLiteral("source")).toString() == u"site";
    record.insert(QStringLiteral("source_label"),
                  fromSite ? QStringLiteral("Site") : QStringLiteral("Cadastro manual"));
    // These fields are laid over the record for the demo lead on each request and are not written
    // to the state. They replace fields of the same name from the list, so a change to one of them
    // in leads.json would not show on this page.
    if (id == u"pre_ana_01") {
        record.insert(QStringLiteral("needs_summary"),
                      QStringLiteral("Mezanino metálico para estoque"));
        record.insert(QStringLiteral("idea_notes"), QStringLiteral("Ampliar a área de picking"));
        record.insert(QStringLiteral("pain_points"), QStringLiteral("Falta de espaço no galpão"));
        record.insert(QStringLiteral("expected_delivery"), QStringLiteral("Março de 2027"));
        record.insert(QStringLiteral("visit_mode"), QStringLiteral("with_address"));
        record.insert(QStringLiteral("visit_address"), QStringLiteral("Rua A 10"));
        record.insert(QStringLiteral("visit_notes"), QStringLiteral("Portão lateral"));
        record.insert(QStringLiteral("pre_visit_assigned_user_name"), QStringLiteral("Ana Lima"));
        record.insert(QStringLiteral("pre_visit_department_name"), QStringLiteral("Comercial"));
    }
    // The file is needed for every lead, not only the demo one, because the page's texts under "t"
    // come from it. If it cannot be opened the lead counts as not found, and comment posts fail in
    // the same way.
    QFile file(server.dataDir() + QStringLiteral("/leads/lead_details.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    bytes.replace("{base}", hostBase(request).toUtf8());
    const QJsonObject details = QJsonDocument::fromJson(bytes).object();
    QJsonObject answer;
    // The demo lead takes the whole file as the base of its answer, with the web address and
    // rights it contains. Another lead gets only the texts, the right to manage it and an address
    // built from its id, so none of the demo lead's sections appear under its name.
    if (id == u"pre_ana_01") {
        answer = details;
    } else {
        answer.insert(QStringLiteral("t"), details.value(QStringLiteral("t")));
        answer.insert(QStringLiteral("can_manage"), true);
        answer.insert(QStringLiteral("web_url"),
                      hostBase(request) +
                          QStringLiteral("/modules/comercial_vendas/pre_registration_view?id=") +
                          id);
    }
    // These two go in last so that they replace what the file has under the same keys. That way
    // the answer shows the record as the actions left it and the comments as the posts left them.
    answer.insert(QStringLiteral("lead"), record);
    answer.insert(QStringLiteral("comments"), leadComments(server, id, details));
    return answer;
}

// A comment post; the answer, or an error status with its message.
std::pair<int, QJsonObject> applyComment(KSampleServer &server, const KLocalHttpRequest &request,
                                         const QJsonObject &body)
{
    // Returns the HTTP status together with the body, because this action has more than one way to
    // fail: 404 for an unknown lead or comment and 500 for the provoked failure. The id must be a
    // JSON string, as toString() gives an empty text for a number.
    const QString id = body.value(QStringLiteral("id")).toString();
    const std::optional<QJsonObject> page = leadPage(server, request, id);
    if (!page)
        return {404, QJsonObject{{"message", "Lead não encontrado"}}};
    QJsonArray comments = page->value(QStringLiteral("comments")).toArray();
    // Only the exact verb adds a comment. The route sends every action that starts with
    // "lead_comment" here, so whatever else has that prefix is handled as resolving a comment.
    if (body.value(QStringLiteral("action")).toString() == u"lead_comment") {
        // The text is trimmed before the comparison, so " falha " provokes the failure too. That
        // exit comes before anything is stored, and the comments stay as they were.
        const QString text = body.value(QStringLiteral("body")).toString().trimmed();
        if (text == u"falha")
            return {500, QJsonObject{{"message", "Não foi possível salvar"}}};
        // The next id is one above the highest in use, or 1 for a lead without comments. With the
        // ids 1, 2 and 5 the new comment gets 6; taking the number of comments plus one would give
        // 4 and could clash with an existing id in other lists.
        qint64 next = 1;
        for (const QJsonValue &entry : comments)
            next = std::max(next, entry.toObject().value(QStringLiteral("id")).toInteger() + 1);
        // toInt() yields 0 for values that are not numbers, so only the number 1 asks for a
        // correction; true or "1" makes an ordinary comment.
        const bool correction = body.value(QStringLiteral("correction")).toInt() == 1;
        // New comments go to the front, so the list runs from the newest to the oldest post. The
        // resolved fields are present from the start, empty, and the resolve branch below fills
        // them in.
        comments.prepend(QJsonObject{{"id", next},
                                     {"user_name", "Ana Lima"},
                                     {"created_at", "agora"},
                                     {"body", text},
                                     {"is_correction", correction},
                                     {"is_resolved", false},
                                     {"resolved_by_name", ""},
                                     {"resolved_at", ""}});
        server.state().insert(kCommentsKey + id, comments);
        return {200, QJsonObject{{"message", "Comentário enviado"}}};
    }
    // A missing comment_id reads as 0. Ids given out above start at 1, so such a post does not
    // match a comment created here.
    const qint64 commentId = body.value(QStringLiteral("comment_id")).toInteger();
    for (qsizetype i = 0; i < comments.size(); ++i) {
        QJsonObject comment = comments.at(i).toObject();
        if (comment.value(QStringLiteral("id")).toInteger() != commentId)
            continue;
        // Only the three resolved fields change. is_correction keeps its value, so the client can
        // still tell a resolved correction from a plain comment, and resolving the same comment
        // again leads to the same result.
        comment.insert(QStringLiteral("is_resolved"), true);
        comment.insert(QStringLiteral("resolved_by_name"), QStringLiteral("Ana Lima"));
        comment.insert(QStringLiteral("resolved_at"), QStringLiteral("agora"));
        comments.replace(i, comment);
        server.state().insert(kCommentsKey + id, comments);
        return {200, QJsonObject{{"message", "Correção resolvida"}}};
    }
    return {404, QJsonObject{{"message", "Comentário não encontrado"}}};
}

// Applies one action verb; the answer's message, or an empty text when the verb is unknown.
QString applyAction(QJsonArray &all, const QString &id, const QString &verb)
{
    // Works directly on the caller's array, but storing it is left to the caller, which does so
    // only when a message comes back. Ids are compared as text through idOf(), and the first match
    // ends the search whatever the verb.
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject lead = all.at(i).toObject();
        if (idOf(lead) != id)
            continue;
        // The source does not change in any of the verbs, which is what allows a restore to find
        // the list the lead came from after archiving has overwritten its bucket.
        const bool fromSite = lead.value(QStringLiteral("source")).toString() == u"site";
        QString message;
        // Approving changes the status and leaves the bucket, so the lead keeps its place in its
        // tab and only the figures per status move: with 2 new and 1 approved website leads,
        // approving one gives 1 and 2.
        if (verb == u"lead_approve") {
            lead.insert(QStringLiteral("status"), QStringLiteral("approved"));
            message = QStringLiteral("Lead aprovado");
        } else if (verb == u"lead_archive") {
            // Status and bucket have to change together. The bucket moves the lead to the archived
            // list in leadsPage(), while the status drives its label and the status figures;
            // changing just one would make the list and the figures disagree.
            lead.insert(QStringLiteral("status"), QStringLiteral("archived"));
            lead.insert(QStringLiteral("bucket"), QStringLiteral("archived"));
            lead.insert(QStringLiteral("archived_age"), QStringLiteral("agora"));
            message = QStringLiteral("Lead arquivado");
        } else if (verb == u"lead_restore") {
            // A restored lead comes back as approved, whatever its status was before, because
            // archiving does not keep the earlier one. A lead that was new when archived thus
            // returns to its list as approved.
            lead.insert(QStringLiteral("status"), QStringLiteral("approved"));
            lead.insert(QStringLiteral("bucket"),
                        fromSite ? QStringLiteral("site") : QStringLiteral("leads"));
            message = QStringLiteral("Lead restaurado");
        } else if (verb == u"lead_convert_client") {
            // The client's id comes from the lead's position in the list: the third lead, at index
            // 2, gets 102. Starting at 100 keeps it above zero, which is how leadsPage()
            // recognises a converted lead. Status and bucket stay, so the lead remains in its
            // list.
            lead.insert(QStringLiteral("converted_client_id"), 100 + int(i));
            message = QStringLiteral("Cliente criado a partir do lead");
        } else if (verb == u"lead_delete") {
            // Returns at once, because the lead no longer has a place in the array. Going on to
            // replace() below would write the deleted lead over the one that moved up into index
            // i, or reach past the end if it was the last.
            all.removeAt(i);
            return QStringLiteral("Lead excluído");
        } else {
            // An unknown verb gives the same empty text as an unknown id, and the array is
            // unchanged in both cases. The route cannot tell them apart and answers 404 for each.
            return {};
        }
        all.replace(i, lead);
        return message;
    }
    return {};
}

// One route takes every method, and the handler sorts them out itself: the GET pages from the most
// specific to the general one, then the refusal of other methods, then the POST actions by the
// prefix of their verb. Each branch answers once and returns, so a new branch must do the same.
const KSampleRoute leadsRoute(
    "*", "/api/mobile/brisel/v1/leads_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The check comes first, so no data is read and no state changes for a request that it
        // refuses. The handler sends nothing itself in that case and leaves the exchange to the
        // check.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // isNull() asks whether the value is there, not whether it has content, so an empty but
        // non-null value still enters this branch. If a request has both "quote" and "lead", the
        // quote wins because it is tested first.
        if (request.method == "GET" && !request.queryValue(QStringLiteral("quote")).isNull()) {
            // toLongLong() gives 0 for text that is not a number, so "?quote=abc" looks for
            // request 0 and ends in the 404 below unless the list has such an entry.
            const std::optional<QJsonObject> quote = quotePage(
                server, request, request.queryValue(QStringLiteral("quote")).toLongLong());
            if (!quote) {
                answerLeadsInLanguage(exchange, 404,
                                      R"({"error":"not_found","message":"Pedido não encontrado"})");
                return;
            }
            answerLeadsInLanguage(exchange, 200,
                                  QJsonDocument(*quote).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method == "GET" && !request.queryValue(QStringLiteral("lead")).isNull()) {
            const std::optional<QJsonObject> lead =
                leadPage(server, request, request.queryValue(QStringLiteral("lead")));
            if (!lead) {
                answerLeadsInLanguage(exchange, 404,
                                      R"({"error":"not_found","message":"Lead não encontrado"})");
                return;
            }
            answerLeadsInLanguage(exchange, 200,
                                  QJsonDocument(*lead).toJson(QJsonDocument::Compact));
            return;
        }
        // The general page has to come after the two GET branches with a parameter; placed before
        // them it would answer their requests with the whole list.
        if (request.method == "GET") {
            answerLeadsInLanguage(
                exchange, 200,
                QJsonDocument(leadsPage(server, request)).toJson(QJsonDocument::Compact));
            return;
        }
        // GET requests have been answered by now, so this lets only POST through to the code that
        // changes state.
        if (request.method != "POST") {
            answerLeadsInLanguage(exchange, 405,
                                  R"({"error":"method","message":"Método não aceito"})");
            return;
        }
        // A body that is not a JSON object becomes an empty one. Its action is then an empty text,
        // which matches neither prefix below, and applyAction() finds no verb, so the request ends
        // in a 404 with the state unchanged.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // The quote actions branch off before the id is read as text further down, because their
        // ids are integers and toString() would turn them into an empty text.
        if (body.value(QStringLiteral("action")).toString().startsWith(u"quote_")) {
            const std::optional<QJsonObject> answer = applyQuoteAction(server, request, body);
            if (!answer) {
                answerLeadsInLanguage(exchange, 404,
                                      R"({"error":"not_found","message":"Pedido não encontrado"})");
                return;
            }
            answerLeadsInLanguage(exchange, 200,
                                  QJsonDocument(*answer).toJson(QJsonDocument::Compact));
            return;
        }
        // This must come before the general lead actions: applyAction() does not know the comment
        // verbs and would answer them with 404. It also stands before the check for the locked
        // lead, so that check does not apply to comments.
        if (body.value(QStringLiteral("action")).toString().startsWith(u"lead_comment")) {
            const auto [status, answer] = applyComment(server, request, body);
            answerLeadsInLanguage(exchange, status,
                                  QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        const QString id = body.value(QStringLiteral("id")).toString();
        // The test is on the id alone, before the list is loaded, so each lead action that gets
        // this far is refused for this id, even an unknown verb and even when the list has no such
        // lead.
        if (id == u"pre_locked") {
            answerLeadsInLanguage(exchange, 403,
                                  R"({"error":"forbidden","message":"Sem permissão"})");
            return;
        }
        // This is a local copy that applyAction() edits in place. An empty message leaves through
        // the 404 below without storing it, so a failed action does not fix the file's list in the
        // state.
        QJsonArray all = allLeads(server, pageData(server, request));
        const QString message =
            applyAction(all, id, body.value(QStringLiteral("action")).toString());
        if (message.isEmpty()) {
            answerLeadsInLanguage(exchange, 404,
                                  R"({"error":"not_found","message":"Lead não encontrado"})");
            return;
        }
        // Stores the complete list with its buckets, which leadsPage() and leadPage() read through
        // allLeads() from the next request on. From then on the leads in leads.json are no longer
        // used, while the page's texts still come from the file.
        server.state().insert(kStateKey, all);
        answerLeadsInLanguage(
            exchange, 200,
            QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
    });

} // namespace sampleleads
