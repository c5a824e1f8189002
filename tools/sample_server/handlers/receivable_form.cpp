// The receivable entry form:
//   GET  receivable_form_page.php[?kind=&id=]  without a kind or with id 0 the "create" page;
//        a typed-in ledger entry (source "manual") its manual edit page with its values; an
//        imported one (NF-e, bank) the "edit_imported" page with the server's field list (text,
//        number with "min", date, select, textarea; "required", "full") and a warning. Every
//        page carries the labels, the option lists (titles, currencies, departments,
//        categories with children, payment methods and their notes, one company bank account,
//        invoice receipt methods, statuses with tones, 20 clients and suppliers, billing
//        places), the entry types, the hero actions, the receipt capture (a "web"
//        destination), the guide, five recent entries and a draft token; its texts in pt, ja
//        or en by ui_lang (as are the lookups and the answers to actions).
//   GET  receivable_form_page.php?…&op=lookup&scope=&query=  after 300 ms the records of the
//        scope whose label, tag, reference or e-mail hold the query: demands (with and without
//        a "tag"), purchase orders (with and without a "purchase_order_ref"), clients and
//        suppliers with e-mails, billing places.
//   POST receivable_form_page.php  {kind, id, action "save", …}: an empty total answers 422
//        {"message"}; otherwise "updated" for an id of 1 or more and "created" for a new one.
//   POST multipart {kind, id, action "upload_draft", draft_token, file}: {"ok", "id", "size",
//        "mime"} (a file named "refuse…" answers {"ok":false,"error"}); JSON {action
//        "delete_draft", draft_token, attachment_id}: recorded in the server's state.
#include "receivables.h"
#include "sample_company.h"

#include "multipart.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>

namespace receivable_form_sample {

/// The form's own texts in the languages the workspace answers in (names of companies and
/// places stay as written).
const KSamplePhrase kPhrases[] = {
    {"Voltar", "戻る", "Back"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"obrigatório", "必須", "required"},
    {"Observações", "備考", "Notes"},
    {"Vencimento", "期日", "Due date"},
    {"Limpar", "クリア", "Clear"},
    {"Contas a receber", "売掛・買掛", "Receivables"},
    {"Tipo de lançamento", "登録の種類", "Entry type"},
    {"Identificação", "識別", "Identification"},
    {"Título do documento", "書類の表題", "Document title"},
    {"Escolha o título", "表題を選択", "Choose the title"},
    {"O título aparece na fatura e no relatório.", "表題は請求書とレポートに表示されます。",
     "The title shows on the invoice and in the report."},
    {"Cliente / fornecedor", "取引先", "Client / supplier"},
    {"Digite para buscar", "入力して検索", "Type to search"},
    {"Moeda", "通貨", "Currency"},
    {"Classificação", "分類", "Classification"},
    {"Departamento", "部門", "Department"},
    {"Sem departamento", "部門なし", "No department"},
    {"Pedido / OC", "注文 / 発注書", "Order / PO"},
    {"Categoria", "カテゴリ", "Category"},
    {"Escolha a categoria", "カテゴリを選択", "Choose the category"},
    {"Subcategoria", "サブカテゴリ", "Subcategory"},
    {"Sem subcategoria", "サブカテゴリなし", "No subcategory"},
    {"Classificação de custo", "原価区分", "Cost classification"},
    {"Datas", "日付", "Dates"},
    {"Emissão", "発行日", "Issued"},
    {"Competência", "計上月", "Accrual month"},
    {"Cobrança", "請求", "Billing"},
    {"Data de faturamento", "請求日", "Billing date"},
    {"Prazo (dias)", "支払期間（日）", "Terms (days)"},
    {"E-mail de cobrança", "請求先メール", "Billing e-mail"},
    {"Local de cobrança", "請求先", "Billing place"},
    {"Número do documento", "書類番号", "Document number"},
    {"Forma de pagamento", "支払方法", "Payment method"},
    {"Conta da empresa", "会社の口座", "Company account"},
    {"Escolha a conta", "口座を選択", "Choose the account"},
    {"Nenhuma conta cadastrada.", "登録された口座はありません。", "No account registered."},
    {"Cadastrar conta", "口座を登録", "Register account"},
    {"Recebimento da fatura", "請求書の受け取り", "Invoice receipt"},
    {"Valores", "金額", "Amounts"},
    {"Valor total", "合計金額", "Total amount"},
    {"Imposto", "税額", "Tax"},
    {"Valor já baixado", "消込済み金額", "Amount already settled"},
    {"Situação", "状態", "Status"},
    {"Condições, combinados, observações internas…", "条件、取り決め、社内メモ…",
     "Terms, agreements, internal notes…"},
    {"Anexos", "添付ファイル", "Attachments"},
    {"PDF ou fotos da nota, do recibo ou do comprovante", "請求書・領収書・控えの PDF または写真",
     "PDF or photos of the invoice, receipt or proof"},
    {"Aguarde o envio dos anexos.", "添付ファイルの送信が終わるまでお待ちください。",
     "Wait for the attachments to upload."},
    {"Toque para escolher PDFs ou fotos", "タップして PDF や写真を選択",
     "Tap to choose PDFs or photos"},
    {"PDF, JPG, PNG ou WEBP, até 10 MB cada", "PDF・JPG・PNG・WEBP、各 10 MB まで",
     "PDF, JPG, PNG or WEBP, up to 10 MB each"},
    {"O arquivo passa de 10 MB:", "ファイルが 10 MB を超えています:", "The file is over 10 MB:"},
    {"Tipo de arquivo não aceito:", "受け付けないファイル形式です:", "File type not accepted:"},
    {"Falha no envio do anexo.", "添付ファイルを送信できませんでした。",
     "The attachment failed to upload."},
    {"Remover anexo", "添付を削除", "Remove attachment"},
    {"OS, chamado ou pedido — vírgula adiciona", "作業指示・チケット・注文（カンマで追加）",
     "Work order, ticket or order — a comma adds"},
    {"Nenhuma demanda vinculada.", "紐づいた案件はありません。", "No linked demand."},
    {"Buscar referência", "参照を検索", "Find reference"},
    {"Nome, número ou e-mail", "名前・番号・メール", "Name, number or e-mail"},
    {"Escolha um registro para preencher o lançamento.", "記録を選ぶと登録に入力されます。",
     "Choose a record to fill in the entry."},
    {"Fechar", "閉じる", "Close"},
    {"Demandas vinculadas", "紐づいた案件", "Linked demands"},
    {"Ordens de serviço e pedidos deste lançamento", "この登録の作業指示と注文",
     "Work orders and orders of this entry"},
    {"Guia do lançamento no Japão", "日本での登録ガイド", "Entry guide for Japan"},
    {"Ocultar", "隠す", "Hide"},
    {"Mostrar", "表示", "Show"},
    {"Lançamentos manuais recentes", "最近の手入力", "Recent manual entries"},
    {"Os cinco últimos digitados", "直近に入力した 5 件", "The last five typed in"},
    {"Nenhum lançamento manual ainda.", "手入力の登録はまだありません。", "No manual entry yet."},
    {"Fatura (請求書)", "請求書", "Invoice (請求書)"},
    {"Nota de entrega (納品書)", "納品書", "Delivery note (納品書)"},
    {"Recibo (領収書)", "領収書", "Receipt (領収書)"},
    {"Iene (JPY)", "日本円 (JPY)", "Yen (JPY)"},
    {"Real (BRL)", "レアル (BRL)", "Real (BRL)"},
    {"Dólar (USD)", "米ドル (USD)", "Dollar (USD)"},
    {"Produção", "製造", "Production"},
    {"Comercial", "営業", "Sales"},
    {"Administrativo", "管理", "Administration"},
    {"Serviços", "サービス", "Services"},
    {"Usinagem", "機械加工", "Machining"},
    {"Solda", "溶接", "Welding"},
    {"Materiais", "材料", "Materials"},
    {"Aço", "鋼材", "Steel"},
    {"Fixadores", "締結部品", "Fasteners"},
    {"Frete", "運賃", "Freight"},
    {"Custo direto", "直接費", "Direct cost"},
    {"Custo indireto", "間接費", "Indirect cost"},
    {"Despesa administrativa", "一般管理費", "Administrative expense"},
    {"Transferência", "振込", "Bank transfer"},
    {"Transferência automática", "自動振込", "Automatic transfer"},
    {"Débito automático", "口座振替", "Direct debit"},
    {"Dinheiro", "現金", "Cash"},
    {"A transferência sai da conta da empresa no vencimento.",
     "期日に会社の口座から振り込まれます。",
     "The transfer leaves the company account on the due date."},
    {"Guarde o recibo assinado.", "署名入りの領収書を保管してください。",
     "Keep the signed receipt."},
    {"Banco Mizuho — conta corrente 1234567", "みずほ銀行 — 当座 1234567",
     "Mizuho Bank — current account 1234567"},
    {"1 conta cadastrada", "登録口座 1 件", "1 account registered"},
    {"E-mail", "メール", "E-mail"},
    {"Correio", "郵送", "Post"},
    {"Portal do cliente", "取引先ポータル", "Client portal"},
    {"Em aberto", "未入金", "Open"},
    {"Parcial", "一部入金", "Partial"},
    {"Pago", "入金済み", "Paid"},
    {"Cancelado", "取消", "Cancelled"},
    {"Vencido", "期日超過", "Overdue"},
    {"Matriz Hamamatsu", "浜松本社", "Hamamatsu head office"},
    {"Filial Toyohashi", "豊橋支店", "Toyohashi branch"},
    {"Depósito Iwata", "磐田倉庫", "Iwata warehouse"},
    {"Condição combinada: 30 dias após a entrega.", "取り決め: 納品後 30 日。",
     "Agreed terms: 30 days after delivery."},
    {"Novo lançamento", "新規登録", "New entry"},
    {"Escreva à mão uma conta a receber ou a pagar.", "売掛・買掛を手入力します。",
     "Write in a receivable or payable by hand."},
    {"As mudanças valem para o lançamento e para os relatórios.",
     "変更は登録とレポートに反映されます。", "Changes apply to the entry and to the reports."},
    {"Salvar lançamento", "登録を保存", "Save entry"},
    {"Salvar alterações", "変更を保存", "Save changes"},
    {"Conta a receber / pagar", "売掛 / 買掛", "Receivable / payable"},
    {"Despesa com recibo", "領収書のある経費", "Expense with receipt"},
    {"Folha de pagamento", "給与", "Payroll"},
    {"Voltar à lista", "一覧に戻る", "Back to the list"},
    {"Abrir no navegador", "ブラウザで開く", "Open in the browser"},
    {"Tem o recibo em mãos?", "領収書がお手元にありますか？", "Have the receipt at hand?"},
    {"Fotografe o recibo e a leitura preenche o lançamento.",
     "領収書を撮影すると読み取り結果が入力されます。",
     "Photograph the receipt and the reading fills in the entry."},
    {"Ler recibo", "領収書を読み取る", "Read receipt"},
    {"Abre a leitura de recibos na web", "Web の領収書読み取りを開きます",
     "Opens receipt reading on the web"},
    {"Imposto de consumo (消費税)", "消費税", "Consumption tax (消費税)"},
    {"Informe o imposto separado do total: 10% na maioria dos serviços, 8% em alimentos.",
     "税額は合計と分けて入力してください。多くのサービスは 10%、食品は 8% です。",
     "Enter the tax apart from the total: 10% on most services, 8% on food."},
    {"Fatura qualificada (インボイス)", "適格請求書（インボイス）",
     "Qualified invoice (インボイス)"},
    {"Confira o número de registro T + 13 dígitos do emissor.",
     "発行者の登録番号（T + 13 桁）を確認してください。",
     "Check the issuer's registration number: T + 13 digits."},
    {"Prazo de pagamento", "支払期日", "Payment terms"},
    {"O costume é o fim do mês seguinte (月末締め翌月末払い).", "慣例は月末締め翌月末払いです。",
     "The custom is the end of the following month (月末締め翌月末払い)."},
    {"Este lançamento veio de um documento importado. Corrija só o que a leitura errou: o "
     "documento original continua anexado.",
     "この登録は取り込んだ書類から作られました。読み取りの誤りだけを直してください。元の書類は添付"
     "されたままです。",
     "This entry came from an imported document. Correct only what the reading got wrong: the "
     "original document stays attached."},
    {"Emitente", "発行者", "Issuer"},
    {"Número da nota", "伝票番号", "Note number"},
    {"Total", "合計", "Total"},
    {"OS #1201 — Usinagem de eixos", "OS #1201 — シャフトの機械加工", "OS #1201 — Shaft machining"},
    {"Ordem de serviço", "作業指示", "Work order"},
    {"OS #1207 — Solda do suporte", "OS #1207 — ブラケットの溶接", "OS #1207 — Bracket welding"},
    {"Chamado 884 — Troca de rolamento", "チケット 884 — ベアリング交換",
     "Ticket 884 — Bearing replacement"},
    {"Chamado", "チケット", "Ticket"},
    {"OS #1212 — Pintura de chapas", "OS #1212 — 鋼板の塗装", "OS #1212 — Sheet painting"},
    {"Pedido de aço SS400", "SS400 鋼材の注文", "SS400 steel order"},
    {"Pedido de compra", "発注", "Purchase order"},
    {"Pedido de fixadores M8", "M8 締結部品の注文", "M8 fastener order"},
    {"Rascunho sem número", "番号なしの下書き", "Draft without a number"},
    {"Rascunho", "下書き", "Draft"},
    {"Nenhum arquivo recebido.", "ファイルを受け取っていません。", "No file received."},
    {"Arquivo ilegível", "ファイルを読めません", "Unreadable file"},
    {"Ação desconhecida.", "不明な操作です。", "Unknown action."},
    {"Informe o valor total.", "合計金額を入力してください。", "Enter the total amount."},
    {"Lançamento atualizado.", "登録を更新しました。", "Entry updated."},
    {"Lançamento criado.", "登録を作成しました。", "Entry created."},
};

// Builds the map from label key to text that pageOf() puts under "labels". The texts are the
// Portuguese wordings, and the same wordings form the first column of kPhrases; reply() hands both
// to kSampleInLanguage. A wording edited here therefore has to be edited in the table too,
// character for character, or it no longer has an entry there to be answered from in Japanese and
// English.
QJsonObject labels()
{
    // Two keys may share one text: the search button and the title of the reference dialog both
    // read "Buscar referência" and so both rest on a single row of kPhrases. Some keys have no
    // "financial_" prefix, such as "back" or "close". The keys are what a client looks up, so
    // renaming one changes the answer's contract, while rewording its value does not.
    return QJsonObject{
        {"back", "Voltar"},
        {"cancel", "Cancelar"},
        {"required", "obrigatório"},
        {"notes", "Observações"},
        {"due_date", "Vencimento"},
        {"clear_filters", "Limpar"},
        {"financial_receivables_title", "Contas a receber"},
        {"financial_form_entry_type", "Tipo de lançamento"},
        {"financial_form_section_identity", "Identificação"},
        {"financial_form_title", "Título do documento"},
        {"financial_form_title_select_placeholder", "Escolha o título"},
        {"financial_form_title_select_hint", "O título aparece na fatura e no relatório."},
        {"financial_form_counterpart", "Cliente / fornecedor"},
        {"financial_form_counterpart_placeholder", "Digite para buscar"},
        {"financial_form_currency", "Moeda"},
        {"financial_form_section_classification", "Classificação"},
        {"financial_form_department", "Departamento"},
        {"financial_select_department", "Sem departamento"},
        {"financial_form_purchase_order_ref", "Pedido / OC"},
        {"financial_form_category", "Categoria"},
        {"financial_select_category", "Escolha a categoria"},
        {"financial_form_subcategory", "Subcategoria"},
        {"financial_select_subcategory", "Sem subcategoria"},
        {"financial_form_cost_classification", "Classificação de custo"},
        {"financial_form_section_dates", "Datas"},
        {"financial_issue_date", "Emissão"},
        {"financial_form_competence_month", "Competência"},
        {"financial_form_section_billing", "Cobrança"},
        {"financial_billing_date", "Data de faturamento"},
        {"financial_form_billing_terms_days", "Prazo (dias)"},
        {"financial_form_billing_contact_email", "E-mail de cobrança"},
        {"financial_form_billing_place_name", "Local de cobrança"},
        {"financial_form_billing_document_number", "Número do documento"},
        {"financial_form_payment_method", "Forma de pagamento"},
        {"financial_form_company_bank_account", "Conta da empresa"},
        {"financial_form_company_bank_account_placeholder", "Escolha a conta"},
        {"financial_form_company_bank_account_empty", "Nenhuma conta cadastrada."},
        {"financial_form_company_bank_account_register", "Cadastrar conta"},
        {"financial_form_invoice_receipt_method", "Recebimento da fatura"},
        {"financial_form_section_amounts", "Valores"},
        {"financial_form_total_amount", "Valor total"},
        {"financial_form_tax_amount", "Imposto"},
        {"financial_form_settled_amount", "Valor já baixado"},
        {"financial_form_status_label", "Situação"},
        {"financial_form_notes_placeholder", "Condições, combinados, observações internas…"},
        {"financial_attach_section_title", "Anexos"},
        {"financial_attach_section_hint", "PDF ou fotos da nota, do recibo ou do comprovante"},
        {"financial_attach_uploading", "Aguarde o envio dos anexos."},
        {"financial_attach_drop_label", "Toque para escolher PDFs ou fotos"},
        {"financial_attach_accepts", "PDF, JPG, PNG ou WEBP, até 10 MB cada"},
        {"financial_attach_too_large", "O arquivo passa de 10 MB:"},
        {"financial_attach_invalid_type", "Tipo de arquivo não aceito:"},
        {"financial_attach_error", "Falha no envio do anexo."},
        {"financial_attach_remove", "Remover anexo"},
        {"financial_demand_placeholder", "OS, chamado ou pedido — vírgula adiciona"},
        {"financial_demand_empty", "Nenhuma demanda vinculada."},
        {"financial_demand_search_btn", "Buscar referência"},
        {"financial_reference_modal_title", "Buscar referência"},
        {"financial_reference_modal_placeholder", "Nome, número ou e-mail"},
        {"financial_reference_modal_hint", "Escolha um registro para preencher o lançamento."},
        {"close", "Fechar"},
        {"financial_demand_section_title", "Demandas vinculadas"},
        {"financial_demand_section_hint", "Ordens de serviço e pedidos deste lançamento"},
        {"financial_jp_guide_title", "Guia do lançamento no Japão"},
        {"financial_jp_guide_toggle_hide", "Ocultar"},
        {"financial_jp_guide_toggle_show", "Mostrar"},
        {"financial_recent_manual_entries_title", "Lançamentos manuais recentes"},
        {"financial_recent_manual_entries_hint", "Os cinco últimos digitados"},
        {"financial_recent_manual_entries_empty", "Nenhum lançamento manual ainda."},
    };
}

// Turns a list of pairs into an array of option objects, keeping the order of the list. valueKey
// names the member that holds the first half of each pair, while the second half goes under
// "label". With the key "id", the pair {"3", "Produção"} becomes {"id": "3", "label": "Produção"};
// with the default key it would be {"value": "3", "label": "Produção"}.
QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> list,
                   const char *valueKey = "value")
{
    QJsonArray out;
    // Both halves are C strings, so an id that passes through here reaches the client as a JSON
    // string and not as a number. QJsonValue reads them as UTF-8, which the accented and Japanese
    // labels need. An empty list gives an empty array.
    for (const auto &[value, label] : list)
        out.append(QJsonObject{{valueKey, value}, {"label", label}});
    return out;
}

// Builds the choices of the form anew on each call, from constants alone: it takes no server and
// reads no state, so two calls give equal answers. pageOf() embeds the whole object, and
// lookupRecords() takes its "clients" array from it, which keeps the ids of the search and of the
// page in step.
QJsonObject optionLists()
{
    // The position in this array decides both the id and the kind of a record: the loop below adds
    // 10 to the index and treats the last four names as suppliers. Inserting a name in the middle
    // shifts the ids after it and moves one more name past the supplier boundary.
    const char *const clients[] = {
        "Acme Corp",          "Construtora Okinawa",    "Metalúrgica Hamada",
        "Toyama Autopeças",   "Sakura Alimentos",       "Kobe Usinagem",
        "Nagoya Plásticos",   "Fuji Embalagens",        "Hokkaido Logística",
        "Sendai Ferramentas", "Osaka Elétrica",         "Kyoto Têxtil",
        "Yokohama Portos",    "Chiba Química",          "Nara Madeiras",
        "Hiroshima Aços",     "Energia Gunma Denryoku", "Yamato Logística",
        "Imobiliária Ota",    "Ferramentaria Ueda"};
    QJsonArray records;
    // The bound is written out and must match the length of the array above, which holds 20 names.
    // A shorter array with the same bound would be read past its end; a longer one would have its
    // tail left out. The ids run from 10 to 29.
    for (int i = 0; i < 20; ++i) {
        // Indexes 0 to 15 are clients and 16 to 19 suppliers, so ids 10 to 25 carry the kind
        // "client" and 26 to 29 "supplier". Both kinds share one list and one range of ids, and
        // "kind" is what tells them apart.
        const bool supplier = i >= 16;
        const QString name = QString::fromUtf8(clients[i]);
        // The mail box is the name in plain letters: "Chiba Química" mails chibaquimica.
        QString mail;
        // Form D splits an accented letter into its base letter and a combining mark: "ú" becomes
        // "u" followed by U+0301. The test then keeps the "u" and drops the mark, as it drops
        // spaces. Without the split, "ú" would be one character above 0x7F and would vanish whole,
        // leaving a gap in the mail box.
        for (const QChar c : name.toLower().normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() && c.unicode() < 0x80)
                mail += c;
        // The mail box is cut to 12 characters. A name with 17 plain letters loses its last five,
        // while one with exactly 12, like the example above, stays whole. Each address starts with
        // "financeiro@", so a counterpart search for that word finds all 20 records through their
        // e-mail.
        records.append(QJsonObject{{"id", 10 + i},
                                   {"label", name},
                                   {"email", QStringLiteral("financeiro@%1.jp").arg(mail.left(12))},
                                   {"kind", supplier ? "supplier" : "client"}});
    }
    // Ids come in two types here: lists made with options() have strings, while the top-level
    // categories, the clients and the billing places have numbers. Category 1 is the number 1, yet
    // its child "11" is a string. The "values" in pageOf() are strings throughout, so a comparison
    // of a value with an option must allow for both types. "Frete" has no "children" member at
    // all, rather than an empty one.
    return QJsonObject{
        {"document_titles", options({{"seikyusho", "Fatura (請求書)"},
                                     {"nohinsho", "Nota de entrega (納品書)"},
                                     {"ryoshusho", "Recibo (領収書)"}},
                                    "code")},
        {"currencies",
         options({{"JPY", "Iene (JPY)"}, {"BRL", "Real (BRL)"}, {"USD", "Dólar (USD)"}})},
        {"departments",
         options({{"3", "Produção"}, {"5", "Comercial"}, {"8", "Administrativo"}}, "id")},
        {"categories",
         QJsonArray{QJsonObject{{"id", 1},
                                {"label", "Serviços"},
                                {"children", options({{"11", "Usinagem"}, {"12", "Solda"}}, "id")}},
                    QJsonObject{{"id", 2},
                                {"label", "Materiais"},
                                {"children", options({{"21", "Aço"}, {"22", "Fixadores"}}, "id")}},
                    QJsonObject{{"id", 3}, {"label", "Frete"}}}},
        {"cost_classifications", options({{"direct", "Custo direto"},
                                          {"indirect", "Custo indireto"},
                                          {"admin", "Despesa administrativa"}})},
        {"payment_methods", options({{"bank_transfer", "Transferência"},
                                     {"automatic_transfer", "Transferência automática"},
                                     {"auto_debit_account", "Débito automático"},
                                     {"cash", "Dinheiro"}})},
        {"payment_method_notes",
         QJsonObject{
             {"automatic_transfer", "A transferência sai da conta da empresa no vencimento."},
             {"cash", "Guarde o recibo assinado."}}},
        {"company_bank_accounts", options({{"4", "Banco Mizuho — conta corrente 1234567"}}, "id")},
        {"company_bank_count", "1 conta cadastrada"},
        {"company_bank_register",
         QJsonObject{{"route", "web"}, {"url", "/modules/financeiro/contas_bancarias.php"}}},
        {"invoice_receipt_methods",
         options({{"email", "E-mail"}, {"post", "Correio"}, {"portal", "Portal do cliente"}})},
        {"statuses",
         QJsonArray{QJsonObject{{"value", "open"}, {"label", "Em aberto"}, {"tone", "primary"}},
                    QJsonObject{{"value", "partial"}, {"label", "Parcial"}, {"tone", "warning"}},
                    QJsonObject{{"value", "paid"}, {"label", "Pago"}, {"tone", "success"}},
                    QJsonObject{{"value", "canceled"}, {"label", "Cancelado"}, {"tone", "muted"}}}},
        {"clients", records},
        {"billing_places",
         QJsonArray{
             QJsonObject{{"id", 1}, {"label", "Matriz Hamamatsu"}, {"email", "matriz@brisel.test"}},
             QJsonObject{{"id", 2}, {"label", "Filial Toyohashi"}, {"email", ""}}}},
    };
}

// Assembles the page object in three steps: find the row that kind and id name, derive the form's
// values from it, then add the parts that hold for the page as a whole. The mode follows from the
// row found and not from the request, so an id without a matching row gives the "create" page and
// no error. The texts stay Portuguese except where lang is used here; reply() puts the rest into
// the language.
QJsonObject pageOf(KSampleServer &server, const QString &kind, int id, KSampleLang lang)
{
    QJsonObject row;
    // An empty kind or an id of 0 or below skips the search, so row stays empty and the page
    // becomes a new entry.
    if (!kind.isEmpty() && id > 0) {
        // Rows are keyed by a prefix and the number: kind "payable" with id 7 looks for "p:7". Any
        // other non-empty kind, known or not, takes the "r:" prefix, so "receivable" with id 7
        // looks for "r:7". The prefix keeps a payable and a receivable with the same number apart.
        const QString key = (kind == u"payable" ? QStringLiteral("p:") : QStringLiteral("r:")) +
                            QString::number(id);
        for (const QJsonValue &value : receivables_sample::rowsOf(server)) {
            // The row is put into the asked language before its fields are read, because its
            // client and title are copied into the page below. The loop runs on after a match, so
            // if two rows had the same key the later one would be used.
            if (value.toObject().value("key").toString() == key)
                row = receivables_sample::inLanguage(value.toObject(), lang);
        }
    }
    // An empty row stands for both "nothing asked for" and "asked for but not found". The rest of
    // the function tests this flag, not id, and thus does not read fields of a row that is
    // missing.
    const bool create = row.isEmpty();
    // Any source other than "manual" counts as imported, including a row without a source, whose
    // value reads as an empty string. The row has already been through inLanguage() at this point,
    // so the test relies on "source" keeping its plain code there and not becoming a translated
    // word.
    const bool imported = !create && row.value("source").toString() != u"manual";
    // A new entry starts from the usual choices.
    QJsonObject values{{"currency", "JPY"},
                       {"department_id", "0"},
                       {"category_id", "0"},
                       {"subcategory_id", "0"},
                       {"cost_classification", "direct"},
                       {"payment_method", "bank_transfer"},
                       {"company_bank_account_id", "0"},
                       {"invoice_receipt_method", "email"},
                       {"status", "open"},
                       {"ticket_id", "0"},
                       {"supplier_id", "0"},
                       {"client_id", "0"},
                       {"issue_date", kSampleCompanyToday().toString(Qt::ISODate)}};
    // For an existing entry the defaults above are replaced as a whole, not merged. Keys that only
    // a new entry sets, such as "client_id", "supplier_id" and "cost_classification", are
    // therefore absent from an edit page, and a default meant for both cases has to be written in
    // both objects.
    if (!create) {
        const QJsonValue rawBalance = row.value("balance");
        const double balance =
            rawBalance.isString() ? rawBalance.toString().toDouble() : rawBalance.toDouble();
        // The total is read as a JSON number, without the string branch the balance has. A missing
        // total gives 0, and the tax computed from it is then "0" as well.
        const double total = row.value("total_value").toDouble();
        // The total is taken to include 10% tax, so the tax is one eleventh of it: 110000 gives
        // 10000, and 480000 gives 43636.36, written "43636". With a balance of 180000 on 480000,
        // "300000" is settled and the status is "partial"; a balance of 0 or less gives "paid",
        // and one equal to the total or above gives "open". The 'f' format with no decimals
        // matters, since the default would write 1250000 as "1.25e+06". The month is the first
        // seven characters of the date: "2026-03-15" gives "2026-03".
        values = QJsonObject{
            {"counterpart_name", row.value("client")},
            {"issue_date", row.value("issued_iso")},
            {"due_date", row.value("due_iso")},
            {"competence_month", row.value("issued_iso").toString().left(7)},
            {"total_amount", QString::number(total, 'f', 0)},
            {"tax_amount", QString::number(total / 11.0, 'f', 0)},
            {"settled_amount", QString::number(total - balance, 'f', 0)},
            {"status", balance <= 0      ? "paid"
                       : balance < total ? "partial"
                                         : "open"},
            {"currency", "JPY"},
            {"department_id", "15"},
            {"category_id", "1"},
            {"subcategory_id", "11"},
            {"payment_method", "bank_transfer"},
            {"document_title_code", "seikyusho"},
            {"title", row.value("title")},
            {"notes", "Condição combinada: 30 dias após a entrega."},
            {"ticket_id", QString::number(row.value("ticket_no").toInt())},
            {"source_snapshot", row.value("source")},
        };
    }
    // The edit title joins a prefix to the entry's own title, and such a joined text has no row in
    // kPhrases; that is why kSamplePick chooses the prefix by language here, while the fixed
    // titles are left to reply(). The linked reference is 1200 plus the id, so entry 7 shows "OS
    // #1207", whatever its kind. The draft token is new for each page built, so reloading gives
    // another. The recent entries are constants with amounts already formatted, and a save does
    // not change them.
    QJsonObject out{
        {"title",
         create ? QStringLiteral("Novo lançamento")
                : kSamplePick(lang, "Editar ", "編集: ", "Edit ") + row.value("title").toString()},
        {"hint", create ? "Escreva à mão uma conta a receber ou a pagar."
                        : "As mudanças valem para o lançamento e para os relatórios."},
        {"kana", create ? "しんきとうろく" : "へんしゅう"},
        {"mode", create     ? "create"
                 : imported ? "edit_imported"
                            : "edit"},
        {"labels", labels()},
        {"values", values},
        {"linked_refs",
         create ? QJsonArray{} : QJsonArray{QStringLiteral("OS #%1").arg(1200 + id)}},
        {"options", optionLists()},
        {"submit_label", create ? "Salvar lançamento" : "Salvar alterações"},
        {"draft_token", QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {"entry_types",
         QJsonArray{
             QJsonObject{{"value", "receivable"}, {"label", "Conta a receber / pagar"}},
             QJsonObject{{"value", "expense"},
                         {"label", "Despesa com recibo"},
                         {"destination", QJsonObject{{"route", "bulk_ocr"}}}},
             QJsonObject{{"value", "payroll"},
                         {"label", "Folha de pagamento"},
                         {"destination", QJsonObject{{"route", "web"},
                                                     {"url", "/modules/financeiro/folha.php"}}}}}},
        {"hero_actions",
         QJsonArray{QJsonObject{
                        {"label", "Voltar à lista"}, {"icon", "fas fa-arrow-left"}, {"back", true}},
                    QJsonObject{{"label", "Abrir no navegador"},
                                {"icon", "fas fa-globe"},
                                {"destination",
                                 QJsonObject{{"route", "browser"},
                                             {"url", "/modules/financeiro/lancamento.php"}}}}}},
        {"receipt_capture",
         QJsonObject{{"title", "Tem o recibo em mãos?"},
                     {"hint", "Fotografe o recibo e a leitura preenche o lançamento."},
                     {"action", "Ler recibo"},
                     {"action_hint", "Abre a leitura de recibos na web"},
                     {"destination", QJsonObject{{"route", "web"},
                                                 {"url", "/modules/financeiro/ocr_recibo.php"}}}}},
        {"guide",
         QJsonArray{
             QJsonObject{{"tone", "warning"},
                         {"title", "Imposto de consumo (消費税)"},
                         {"body", "Informe o imposto separado do total: 10% na maioria dos "
                                  "serviços, 8% em alimentos."}},
             QJsonObject{{"tone", "primary"},
                         {"title", "Fatura qualificada (インボイス)"},
                         {"body", "Confira o número de registro T + 13 dígitos do emissor."}},
             QJsonObject{{"tone", "success"},
                         {"title", "Prazo de pagamento"},
                         {"body", "O costume é o fim do mês seguinte (月末締め翌月末払い)."}}}},
        {"recent", QJsonArray{QJsonObject{{"number", "INV-0058/2026"},
                                          {"counterpart", "Acme Corp"},
                                          {"department", "Comercial"},
                                          {"category", "Serviços"},
                                          {"tone", "primary"},
                                          {"status_label", "Em aberto"},
                                          {"amount", "¥480,000"}},
                              QJsonObject{{"number", "INV-0057/2026"},
                                          {"counterpart", "Kobe Usinagem"},
                                          {"department", ""},
                                          {"category", "Materiais"},
                                          {"tone", "warning"},
                                          {"status_label", "Parcial"},
                                          {"amount", "¥1,250,000"}},
                              QJsonObject{{"number", "NF-4160/2026"},
                                          {"counterpart", "Yamato Logística"},
                                          {"department", "Produção"},
                                          {"category", "Frete"},
                                          {"tone", "success"},
                                          {"status_label", "Pago"},
                                          {"amount", "¥86,400"}},
                              QJsonObject{{"number", "INV-0055/2026"},
                                          {"counterpart", "Sakura Alimentos"},
                                          {"department", ""},
                                          {"category", ""},
                                          {"tone", "danger"},
                                          {"status_label", "Vencido"},
                                          {"amount", "¥312,000"}},
                              QJsonObject{{"number", "INV-0054/2026"},
                                          {"counterpart", "Fuji Embalagens"},
                                          {"department", "Comercial"},
                                          {"category", "Serviços"},
                                          {"tone", "muted"},
                                          {"status_label", "Cancelado"},
                                          {"amount", "¥95,000"}}}},
    };
    // Runs after the common object is complete and adds two members that other modes lack. A
    // manual or new entry has neither "warning" nor "fields", so a client can tell from their
    // presence, as from "mode", that it should draw the listed fields.
    if (imported) {
        // The two literals join into one string, which has to equal the joined literal in
        // kPhrases. Where the text is split across source lines does not matter, but a lost space
        // at the split would make it a different string.
        out["warning"] = "Este lançamento veio de um documento importado. Corrija só o que a "
                         "leitura errou: o documento original continua anexado.";
        // Each "name" is also the key under which the field's current value stands in "values";
        // total_amount, for example, is filled from the total computed above.
        // billing_document_number has no entry there, so it arrives without a value. A field
        // without "type" is a plain text field. The category options have string ids so that they
        // equal the string "1" in category_id, unlike the numeric ids of the full category list.
        out["fields"] = QJsonArray{
            QJsonObject{{"name", "counterpart_name"}, {"label", "Emitente"}, {"required", true}},
            QJsonObject{{"name", "billing_document_number"}, {"label", "Número da nota"}},
            QJsonObject{{"name", "issue_date"}, {"label", "Emissão"}, {"type", "date"}},
            QJsonObject{{"name", "due_date"},
                        {"label", "Vencimento"},
                        {"type", "date"},
                        {"required", true}},
            QJsonObject{{"name", "total_amount"},
                        {"label", "Total"},
                        {"type", "number"},
                        {"required", true},
                        {"min", 1}},
            QJsonObject{{"name", "tax_amount"}, {"label", "Imposto"}, {"type", "number"}},
            QJsonObject{
                {"name", "category_id"},
                {"label", "Categoria"},
                {"type", "select"},
                {"required", true},
                {"options", options({{"1", "Serviços"}, {"2", "Materiais"}, {"3", "Frete"}})}},
            QJsonObject{
                {"name", "notes"}, {"label", "Observações"}, {"type", "textarea"}, {"full", true}},
        };
    }
    return out;
}

// Gives the full, unfiltered records of one scope; lookup() does the matching. The records differ
// on purpose in which optional members they have, so that a client meets both a record with a
// reference and one without. The scope names are compared exactly, with regard to case.
QJsonArray lookupRecords(const QString &scope)
{
    if (scope == u"demand")
        return QJsonArray{
            // Ticket 884 is the record without a "tag". The ids 1201, 1207 and 1212 follow the
            // same numbering as the linked references of pageOf(), where entry 1 shows "OS #1201".
            QJsonObject{{"id", 1201},
                        {"label", "OS #1201 — Usinagem de eixos"},
                        {"tag", "OS-1201"},
                        {"kind", "Ordem de serviço"}},
            QJsonObject{{"id", 1207},
                        {"label", "OS #1207 — Solda do suporte"},
                        {"tag", "OS-1207"},
                        {"kind", "Ordem de serviço"}},
            QJsonObject{
                {"id", 884}, {"label", "Chamado 884 — Troca de rolamento"}, {"kind", "Chamado"}},
            QJsonObject{{"id", 1212},
                        {"label", "OS #1212 — Pintura de chapas"},
                        {"tag", "OS-1212"},
                        {"kind", "Ordem de serviço"}},
        };
    if (scope == u"po")
        return QJsonArray{
            // The three orders cover three cases: 3301 has a reference but no tag, 3302 has both,
            // and 3305 has neither. A client that fills in the order field must cope with the last
            // one, which offers just its label.
            QJsonObject{{"id", 3301},
                        {"label", "Pedido de aço SS400"},
                        {"purchase_order_ref", "PO-2026-0311"},
                        {"kind", "Pedido de compra"}},
            QJsonObject{{"id", 3302},
                        {"label", "Pedido de fixadores M8"},
                        {"purchase_order_ref", "PO-2026-0318"},
                        {"tag", "OC-318"},
                        {"kind", "Pedido de compra"}},
            QJsonObject{{"id", 3305}, {"label", "Rascunho sem número"}, {"kind", "Rascunho"}},
        };
    // Takes the records of the page's own option list, suppliers included, so a record found by
    // search has the same id, e-mail and kind as the one already offered there.
    if (scope == u"counterpart")
        return optionLists().value("clients").toArray();
    // Reached for any scope not named above, an empty or unknown one included, so such a request
    // gets places and not an error. The third place is not among the billing places of
    // optionLists(), which makes it one that a client meets through the search alone. The second
    // has an empty e-mail, as it has there.
    return QJsonArray{
        QJsonObject{{"id", 1}, {"label", "Matriz Hamamatsu"}, {"email", "matriz@brisel.test"}},
        QJsonObject{{"id", 2}, {"label", "Filial Toyohashi"}, {"email", ""}},
        QJsonObject{{"id", 3}, {"label", "Depósito Iwata"}, {"email", "iwata@brisel.test"}},
    };
}

// Filters the records of the asked scope by the query and answers later from a timer. The answer
// is fully built before the wait, so what is sent depends on the request alone and not on what
// happens during the delay.
void lookup(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // Trimming makes a query of blanks count as empty, and an empty query returns the whole scope.
    const QString query = request.queryValue(QStringLiteral("query")).trimmed();
    QJsonArray items;
    for (const QJsonValue &value : lookupRecords(request.queryValue(QStringLiteral("scope")))) {
        const QJsonObject record = value.toObject();
        bool hit = query.isEmpty();
        // One flag covers all four members, so a record that matches in several places is listed
        // once: "318" in the orders hits both the reference and the tag of 3302 and returns it a
        // single time. A missing member reads as an empty string and cannot match a non-empty
        // query. "kind" is not searched, so "compra" finds no order. Case is ignored but accents
        // are not: "quimica" misses a label with "í" and is found through the mail box, which has
        // plain letters.
        for (const char *key : {"label", "tag", "purchase_order_ref", "email"})
            hit = hit ||
                  record.value(QLatin1String(key)).toString().contains(query, Qt::CaseInsensitive);
        if (hit)
            items.append(record);
    }
    // The language is applied after the matching, so the query is compared with the records as
    // they are written in lookupRecords(), and the client sees the translated labels of those that
    // matched.
    const QByteArray answer = QJsonDocument(kSampleInLanguage(QJsonObject{{"items", items}},
                                                              kSampleLangOf(request), kPhrases))
                                  .toJson(QJsonDocument::Compact);
    // The timer does not block, so other requests are served during the 300 ms. The lambda holds a
    // copy of the shared pointer, which keeps the exchange alive after this function has returned.
    // The server is the timer's context object: if it is destroyed first, the call is dropped
    // instead of running without it.
    QTimer::singleShot(300, &server, [exchange, answer] { kSampleJson(exchange, 200, answer); });
}

/// Answers `out` with its texts in the asked language.
void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &out)
{
    // Page, refusals and messages all go through this one call, so a handler writes its text in
    // Portuguese and needs no language of its own. A new message needs a row in kPhrases to be
    // answered in Japanese or English.
    const QJsonObject asked = kSampleInLanguage(out, kSampleLangOf(exchange->request()), kPhrases);
    kSampleJson(exchange, status, QJsonDocument(asked).toJson(QJsonDocument::Compact));
}

// Handles GET for both the page and its search, which share one path. An "op" other than "lookup"
// is ignored and the page is answered.
void page(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // This test has to come first, and the return after it matters: lookup() answers the exchange
    // itself later, and going on would send the page as a second answer to the same request.
    if (request.queryValue(QStringLiteral("op")) == u"lookup") {
        lookup(server, exchange);
        return;
    }
    const KSampleLang lang = kSampleLangOf(request);
    // An id that is missing or not a number becomes 0, which pageOf() treats as a new entry, so
    // "id=abc" opens the "create" page.
    const QJsonObject out = pageOf(server, request.queryValue(QStringLiteral("kind")),
                                   request.queryValue(QStringLiteral("id")).toInt(), lang);
    reply(exchange, 200, out);
}

// Answers an upload with a number and the facts a client shows about the file. The bytes are
// measured but not kept: what stays in the server's state is the counter alone.
void uploadDraft(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QList<KSamplePart> &parts)
{
    const KSamplePart *file = kSamplePart(parts, QStringLiteral("file"));
    // A part called "file" that was sent as an ordinary field is refused just like a missing one.
    // Both refusals in this function answer status 200 with "ok" false, so a client has to read
    // the body and cannot go by the status. They return before the counter is touched, so a
    // refused file uses up no number.
    if (!file || !file->file) {
        reply(exchange, 200, {{"ok", false}, {"error", "Nenhum arquivo recebido."}});
        return;
    }
    // Lets a test choose the failure path by the file's name alone: "refuse.pdf" and
    // "Refuse-2.png" are both turned down, while "my-refuse.pdf" is accepted because the word must
    // come first.
    if (file->fileName.startsWith(u"refuse", Qt::CaseInsensitive)) {
        reply(exchange, 200, {{"ok", false}, {"error", "Arquivo ilegível"}});
        return;
    }
    const QString lower = file->fileName.toLower();
    // The type comes from the end of the name and not from the content. Lowering the name first
    // lets "Recibo.PDF" count as application/pdf. A name with another ending, or with none, gets
    // application/octet-stream and is still accepted.
    const char *mime = lower.endsWith(u".pdf")    ? "application/pdf"
                       : lower.endsWith(u".png")  ? "image/png"
                       : lower.endsWith(u".webp") ? "image/webp"
                       : lower.endsWith(u".jpg") || lower.endsWith(u".jpeg")
                           ? "image/jpeg"
                           : "application/octet-stream";
    // The counter lives in the server's state, so it goes on across requests: the first accepted
    // upload gets 501 and the next 502. The key has the form's prefix because other handlers can
    // use the same state.
    const int id = server.state().value(QStringLiteral("receivable_form.next_draft"), 501).toInt();
    server.state().insert(QStringLiteral("receivable_form.next_draft"), id + 1);
    const QJsonObject out{
        {"ok", true}, {"id", id}, {"size", qint64(file->value.size())}, {"mime", mime}};
    // Sent without reply(), since the answer holds a number, a size and a type but no text to
    // translate.
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// Sorts a POST in a fixed order: multipart upload first, then deletion of a draft, then the check
// that the action is "save", and last the checks of the save itself. Each branch answers once and
// returns. An unknown action with an empty total thus gets 400 and not 422.
void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Must come before the JSON parsing, because a multipart body is not JSON and would end up as
    // an unknown action. Any multipart request is taken as an upload; its "action" part is not
    // looked at.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request())) {
        uploadDraft(server, exchange, *parts);
        return;
    }
    // A body that is not a JSON object gives an empty object here, its action reads as an empty
    // string, and the request ends in the 400 below.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    if (body.value("action").toString() == u"delete_draft") {
        QStringList deleted =
            server.state().value(QStringLiteral("receivable_form.deleted")).toStringList();
        // Going through QVariant accepts the id as a number or as a string: 501 and "501" are both
        // recorded as "501", whereas toString() on the JSON number would give an empty string. The
        // ids are kept in the order of the requests, and one that is deleted twice is listed
        // twice.
        deleted.append(body.value("attachment_id").toVariant().toString());
        // The append above changed a local copy of the list, so it has to be written back for a
        // test to see it in the state. The counter of uploadDraft() is left as it is, so the
        // number of a deleted draft is not given out again.
        server.state().insert(QStringLiteral("receivable_form.deleted"), deleted);
        kSampleJson(exchange, 200, R"({"ok":true})");
        return;
    }
    if (body.value("action").toString() != u"save") {
        reply(exchange, 400, {{"message", "Ação desconhecida."}});
        return;
    }
    // The total is expected as a string, the form in which pageOf() gives it; a JSON number reads
    // as empty here and gets the 422. Blanks alone also count as empty. The test is for presence
    // and not for value, so "0" passes.
    if (body.value("total_amount").toString().trimmed().isEmpty()) {
        reply(exchange, 422, {{"message", "Informe o valor total."}});
        return;
    }
    const QJsonValue rawId = body.value("id");
    // The id may be text or a number, and toInteger() gives 0 for a value that is neither. Text
    // that does not parse gives 0 too, so "7" and 7 both lead to "updated", while "", "abc" and a
    // missing id lead to "created".
    const qint64 id = rawId.isString() ? rawId.toString().toLongLong() : rawId.toInteger();
    // The outcome depends on the id alone: whether such an entry exists is not looked up, and
    // nothing is written to the state. A page opened after a save therefore shows the same values
    // as before it.
    const QJsonObject out =
        id >= 1 ? QJsonObject{{"mode", "updated"}, {"message", "Lançamento atualizado."}}
                : QJsonObject{{"mode", "created"}, {"message", "Lançamento criado."}};
    reply(exchange, 200, out);
}

} // namespace receivable_form_sample

namespace {
// The two routes share one path and differ in the method, so the address that gives the page also
// takes its actions. They are objects at file scope, built before main() runs, and are not used by
// name afterwards: building them is what ties the path to its handler, so they must stay even
// though they look unreferenced.
const KSampleRoute kReceivableFormPage("GET", "/api/mobile/brisel/v1/receivable_form_page.php",
                                       receivable_form_sample::page);
// The same handler takes uploads, deletions and saves. A new action belongs in act(), before its
// test for "save", which turns down whatever it does not know.
const KSampleRoute kReceivableFormAct("POST", "/api/mobile/brisel/v1/receivable_form_page.php",
                                      receivable_form_sample::act);
} // namespace
