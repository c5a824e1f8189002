// The demo company's finance entry. Its texts, labels and option names in pt, ja or en by
// ui_lang; what the documents say (the read data) and the values the form sends back as written.
//   GET finance_entry.php[?batch=<token>]   the page: texts, the single form's schema in three
//       sections (lookups for suppliers, clients and categories, department options, the four
//       amounts, currency, rate and hidden fields), the folders for invoices, receipts and
//       income, the composition texts, the received queues and the batches waiting for review
//       (three items: two dossiers, a probable duplicate, one that needs review, one whose OCR
//       data comes as "ocr_payload" text), the existing records and the option lists. With
//       `batch=Q1` the queue's batch joins the waiting ones.
//   POST finance_entry.php (multipart, "action" first):
//       "single_ocr" (file "image_file"): the read values by file name ("recibo…" a receipt,
//           "pedido…" an order, "usd…" a dollar invoice with its rate, anything else an invoice);
//       "exchange_rate": {"rate": {"rate": 151.23, "rate_date": …}};
//       "create": {"message": …} (400 without "title");
//       "ocr_prepare" (file "source_file"): three documents for a PDF, one for a picture;
//       "ocr_item_reread", "ocr_item_rotate", "ocr_item_use_page": a new revision, crop and
//           thumbnail (the re-read also new data);
//       "ocr_commit": {"ok": true}.
//   GET finance_entry_file.php?f=thumb|crop|original&id=<n>   a drawn page (PNG), or for the
//       original of a PDF batch a two-page PDF.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace sample_finance_entry {

// Used for the links in fileUrl() and for the path of fileRoute, so changing it here moves both
// together.
const char kFile[] = "/api/mobile/v1/finance_entry_file.php";

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kFinanceEntryPhrases[] = {
    {"Documento", "書類", "Document"},
    {"Valores e câmbio", "金額と為替", "Amounts and exchange"},
    {"Datas e classificação", "日付と分類", "Dates and classification"},
    {"Tipo de lançamento", "登録の種類", "Entry type"},
    {"Despesa (a pagar)", "支出 (支払)", "Expense (payable)"},
    {"Receita (a receber)", "収入 (入金)", "Income (receivable)"},
    {"Assunto", "件名", "Subject"},
    {"Fornecedor", "仕入先", "Supplier"},
    {"Digite para buscar", "入力して検索", "Type to search"},
    {"Ferragens · Nagoya", "金物 · 名古屋", "Hardware · Nagoya"},
    {"Transporte", "運送", "Transport"},
    {"Material de escritório", "事務用品", "Office supplies"},
    {"Combustível", "燃料", "Fuel"},
    {"Serviços contábeis", "会計サービス", "Accounting services"},
    {"Cadastrar fornecedor novo", "新しい仕入先を登録", "Register a new supplier"},
    {"Cliente", "顧客", "Client"},
    {"Cliente · Hamamatsu", "顧客 · 浜松", "Client · Hamamatsu"},
    {"Cliente · Kariya", "顧客 · 刈谷", "Client · Kariya"},
    {"Cliente · Iwata", "顧客 · 磐田", "Client · Iwata"},
    {"Categoria", "科目", "Category"},
    {"Manutenção", "保守", "Maintenance"},
    {"Despesa operacional", "営業費用", "Operating expense"},
    {"Frota", "車両", "Fleet"},
    {"Administração", "管理", "Administration"},
    {"Vendas de serviços", "サービス売上", "Service sales"},
    {"Receita", "収入", "Income"},
    {"Departamento", "部門", "Department"},
    {"Produção", "製造", "Production"},
    {"Logística", "物流", "Logistics"},
    {"Vendas", "営業", "Sales"},
    {"Observações", "備考", "Notes"},
    {"Moeda", "通貨", "Currency"},
    {"Valor previsto", "見込額", "Expected amount"},
    {"Valor do pedido", "発注額", "Order amount"},
    {"Valor faturado", "請求額", "Invoiced amount"},
    {"Valor aprovado", "承認額", "Approved amount"},
    {"Imposto", "税額", "Tax"},
    {"Câmbio", "為替レート", "Exchange rate"},
    {"Data do câmbio", "レート日", "Rate date"},
    {"Forma de pagamento", "支払方法", "Payment method"},
    {"Faturado", "請求書払い", "Invoiced"},
    {"Transferência", "振込", "Transfer"},
    {"Dinheiro", "現金", "Cash"},
    {"Cartão", "カード", "Card"},
    {"Corporativo Visa ···4410", "法人 Visa ···4410", "Corporate Visa ···4410"},
    {"Frota JCB ···9021", "車両用 JCB ···9021", "Fleet JCB ···9021"},
    {"Data da compra", "購入日", "Purchase date"},
    {"Vencimento", "支払期日", "Due date"},
    {"Data da fatura", "請求日", "Invoice date"},
    {"Alíquota", "税率", "Tax rate"},
    {"Manutenção de máquinas", "機械の保守", "Machine maintenance"},
    {"Peças e ferragens", "部品・金物", "Parts and hardware"},
    {"Serviços terceirizados", "外注サービス", "Outsourced services"},
    {"Frota — motoristas", "車両 — ドライバー", "Fleet — drivers"},
    {"Escritório", "事務所", "Office"},
    {"Serviços de usinagem", "機械加工サービス", "Machining services"},
    {"Venda de sucata", "スクラップ売却", "Scrap sales"},
    {"Destino no Drive", "ドライブの保存先", "Destination in Drive"},
    {"A pasta do mês é escolhida pela data do documento.",
     "月のフォルダーは書類の日付で決まります。",
     "The month's folder is chosen by the document's date."},
    {"Notas fiscais", "請求書", "Invoices"},
    {"Recibos", "領収書", "Receipts"},
    {"Receitas", "収入", "Income"},
    {"Confirmar", "確認", "Confirm"},
    {"PDF e imagens", "PDF と画像", "PDF and images"},
    {"Registrado", "登録済み", "Registered"},
    {"Adicione PDFs ou fotos de notas, recibos e pedidos.",
     "請求書・領収書・注文書の PDF や写真を追加してください。",
     "Add PDFs or photos of invoices, receipts and orders."},
    {"Os lotes ficam nesta tela até você sair; o servidor guarda os lidos.",
     "バッチはこの画面を離れるまで残ります。読み取り済みはサーバーに保存されます。",
     "Batches stay on this screen until you leave; the server keeps the read ones."},
    {"docs", "件", "docs"},
    {"dossiês", "綴り", "dossiers"},
    {"Remover", "削除", "Remove"},
    {"remover este arquivo do lote?", "このファイルをバッチから削除しますか?",
     "remove this file from the batch?"},
    {"Remover o último arquivo? O lote ficará vazio.",
     "最後のファイルを削除しますか? バッチは空になります。",
     "Remove the last file? The batch will be empty."},
    {"Ler com OCR", "OCR で読み取る", "Read with OCR"},
    {"Registrar", "登録", "Register"},
    {"Possível duplicado", "重複の可能性", "Possible duplicate"},
    {"Um documento igual já foi lançado. Confira antes de registrar.",
     "同じ書類がすでに登録されています。登録前に確認してください。",
     "The same document was already entered. Check before registering."},
    {"Dossiê provável", "該当しそうな綴り", "Likely dossier"},
    {"O servidor sugere um registro existente para este documento.",
     "この書類には既存の登録が提案されています。",
     "The server suggests an existing record for this document."},
    {"Leitura com baixa confiança: revise os campos.",
     "読み取りの信頼度が低いため、項目を確認してください。",
     "Low-confidence reading: review the fields."},
    {"Confira os dados lidos antes de registrar.", "登録前に読み取ったデータを確認してください。",
     "Check the read data before registering."},
    {"Excluir documento", "書類を削除", "Delete document"},
    {"Excluir este documento do lote?", "この書類をバッチから削除しますか?",
     "Delete this document from the batch?"},
    {"Colocar no dossiê", "綴りに入れる", "Put in dossier"},
    {"Novo dossiê", "新しい綴り", "New dossier"},
    {"Ver recorte", "切り抜きを見る", "View crop"},
    {"Ver original", "原本を見る", "View original"},
    {"Girar", "回転", "Rotate"},
    {"Ler de novo", "再読み取り", "Read again"},
    {"Usar página inteira", "ページ全体を使う", "Use the whole page"},
    {"Página", "ページ", "Page"},
    {"recorte comprimido", "圧縮された切り抜き", "compressed crop"},
    {"Dossiê de destino", "登録先の綴り", "Target dossier"},
    {"Novo registro", "新規登録", "New record"},
    {"Fornecedor principal", "主な仕入先", "Main supplier"},
    {"Via de pagamento", "支払経路", "Payment route"},
    {"Centro de custo", "原価区分", "Cost centre"},
    {"Categoria de mão de obra", "労務費区分", "Labour cost category"},
    {"Departamento da despesa", "費用の部門", "Expense department"},
    {"Categoria da despesa", "費用科目", "Expense category"},
    {"Canal de receita", "収入の区分", "Revenue channel"},
    {"Motorista", "ドライバー", "Driver"},
    {"Início do período", "期間の開始", "Period start"},
    {"Fim do período", "期間の終了", "Period end"},
    {"Tipo de documento", "書類の種類", "Document type"},
    {"Emitente", "発行者", "Issuer"},
    {"Descrição", "内容", "Description"},
    {"Número", "番号", "Number"},
    {"Registro do emitente", "発行者の登録番号", "Issuer's registration"},
    {"Data", "日付", "Date"},
    {"Total", "合計", "Total"},
    {"Consta como pago", "支払済みと記載", "Marked as paid"},
    {"Nota fiscal", "請求書", "Invoice"},
    {"Recibo", "領収書", "Receipt"},
    {"Pedido de compra", "注文書", "Purchase order"},
    {"Confirmação de pedido", "注文請書", "Order confirmation"},
    {"Outro", "その他", "Other"},
    {"#12 Acme Ltda — manutenção de janeiro", "#12 Acme Ltda — 1月の保守",
     "#12 Acme Ltda — January maintenance"},
    {"#15 Velmar Indústria — usinagem", "#15 Velmar Indústria — 機械加工",
     "#15 Velmar Indústria — machining"},
    {"Despesa", "支出", "Expense"},
    {"Transferência bancária", "銀行振込", "Bank transfer"},
    {"Débito automático", "口座振替", "Direct debit"},
    {"Pagamento no caixa", "窓口払い", "Paid at the counter"},
    {"Indiretos", "間接費", "Overheads"},
    {"Terceirizados", "外注", "Outsourced"},
    {"Serviços", "サービス", "Services"},
    {"Sucata", "スクラップ", "Scrap"},
    {"Lançamento financeiro", "経理登録", "Finance entry"},
    {"Sair", "終了", "Leave"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Sair sem salvar? O que foi digitado e os lotes se perdem.",
     "保存せずに終了しますか? 入力内容とバッチは失われます。",
     "Leave without saving? What was typed and the batches are lost."},
    {"Continuar aqui", "このまま続ける", "Stay here"},
    {"Atualizar câmbio", "為替レートを更新", "Refresh exchange rate"},
    {"Salvar lançamento", "登録を保存", "Save entry"},
    {"Conferir leitura", "読み取りを確認", "Check the reading"},
    {"O documento foi lido. Confira e corrija antes de aplicar.",
     "書類を読み取りました。反映前に確認・修正してください。",
     "The document was read. Check and correct it before applying."},
    {"Aplicar ao formulário", "フォームに反映", "Apply to the form"},
    {"Notas, recibos, pedidos e receitas entram nos livros por aqui.",
     "請求書・領収書・注文書・収入はここから帳簿に入ります。",
     "Invoices, receipts, orders and income enter the books here."},
    {"Um documento, um lançamento.", "1つの書類に1つの登録。", "One document, one entry."},
    {"Despesa ou receita: escolha a direção certa.", "支出か収入か、正しい方向を選んでください。",
     "Expense or income: choose the right direction."},
    {"Nada fica salvo até você registrar.", "登録するまで何も保存されません。",
     "Nothing is saved until you register."},
    {"O arquivo vai para a pasta do mês no Drive.", "ファイルはドライブの月フォルダーに入ります。",
     "The file goes to the month's folder in Drive."},
    {"Como você quer lançar?", "どのように登録しますか?", "How do you want to enter it?"},
    {"Escolha um documento por vez ou vários em lote.",
     "1件ずつ、またはまとめて複数を選んでください。",
     "Choose one document at a time or several in a batch."},
    {"Um documento", "1件の書類", "One document"},
    {"Formulário completo", "完全なフォーム", "Full form"},
    {"Leia por OCR ou digite, confira e registre na hora.",
     "OCR で読み取るか入力し、確認してすぐ登録します。",
     "Read by OCR or type, check and register right away."},
    {"Vários documentos", "複数の書類", "Several documents"},
    {"OCR em lote", "一括 OCR", "Batch OCR"},
    {"Envie PDFs ou fotos; revise os documentos lidos e registre juntos.",
     "PDF や写真を送り、読み取った書類を確認してまとめて登録します。",
     "Send PDFs or photos; review the read documents and register them together."},
    {"Escolher", "選択", "Choose"},
    {"Trocar modo", "モード切替", "Switch mode"},
    {"Leia o documento por OCR ou preencha os campos abaixo.",
     "書類を OCR で読み取るか、下の項目を入力してください。",
     "Read the document by OCR or fill in the fields below."},
    {"Ler documento (OCR)", "書類を読み取る (OCR)", "Read document (OCR)"},
    {"Registrar lançamento?", "登録しますか?", "Register the entry?"},
    {"Lotes de documentos", "書類のバッチ", "Document batches"},
    {"Cada dossiê vira um lançamento. Confira tudo antes de registrar.",
     "綴りごとに1件の登録になります。登録前にすべて確認してください。",
     "Each dossier becomes one entry. Check everything before registering."},
    {"Composição manual do valor", "金額の手動内訳", "Manual amount breakdown"},
    {"Monte o valor a partir das linhas do documento.", "書類の明細行から金額を組み立てます。",
     "Build the amount from the document's lines."},
    {"Usar composição", "内訳を使う", "Use breakdown"},
    {"Campo do valor", "金額の項目", "Amount field"},
    {"Valor", "金額", "Amount"},
    {"Adicionar linha", "行を追加", "Add line"},
    {"Confira as linhas: descrição e valor são obrigatórios.",
     "明細行を確認してください: 内容と金額は必須です。",
     "Check the lines: description and amount are required."},
    {"Caixa de entrada — janeiro", "受信箱 — 1月", "Inbox — January"},
    {"Envie um arquivo.", "ファイルを送ってください。", "Send a file."},
    {"Informe o assunto.", "件名を入力してください。", "Enter the subject."},
    {"Lançamento “{1}” registrado.", "登録「{1}」を保存しました。", "Entry “{1}” registered."},
};

// Builds a link without a host, such as /api/mobile/v1/finance_entry_file.php?f=crop&id=31. The
// kinds passed here have to be ones fileRoute knows, or the link ends in a 404.
QString fileUrl(const char *kind, int id)
{
    return QStringLiteral("%1?f=%2&id=%3").arg(QLatin1String(kFile), QLatin1String(kind)).arg(id);
}

// One choice of a list: `value` is what goes back to the server, `label` what the user reads.
QJsonObject option(const QString &value, const QString &label)
{
    return {{"value", value}, {"label", label}};
}

// Keeps the rows in the order given, as a JSON array. Labels are written in Portuguese and put in
// the asked language by answer(), which looks them up in kFinanceEntryPhrases. A new or reworded
// label therefore needs the same text in that table.
QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[value, label] : rows)
        out.append(option(QString::fromUtf8(value), QString::fromUtf8(label)));
    return out;
}

// Describes one form field. `section` is the heading's text itself, so fields belong together when
// they carry exactly the same one.
QJsonObject field(const char *name, const char *type, const char *label, const char *section,
                  QJsonValue value = QJsonValue::Null)
{
    QJsonObject out{{"name", name},
                    {"type", type},
                    {"label", QString::fromUtf8(label)},
                    {"section", QString::fromUtf8(section)}};
    // A null value means the key is left out. An empty text or false is kept, which is how
    // "description" starts as "" and "supplier_create_new" as false.
    if (!value.isNull())
        out["value"] = value;
    return out;
}

// Each row is an id, the text that fills the field, and a second text that describes it, such as
// "Ferragens · Nagoya" for supplier 5.
QJsonArray suggestions(std::initializer_list<std::tuple<int, const char *, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[id, value, label] : rows)
        out.append(QJsonObject{
            {"id", id}, {"value", QString::fromUtf8(value)}, {"label", QString::fromUtf8(label)}});
    return out;
}

// Builds the single form in the order in which the fields are appended. Plain fields are appended
// directly; those that need options, suggestions, a placeholder or the required mark are built
// first and completed before the append, since the array takes a copy.
QJsonArray schema()
{
    const char *doc = "Documento";
    const char *amounts = "Valores e câmbio";
    const char *dates = "Datas e classificação";
    QJsonArray out;
    // The entry starts as an expense. The values "payable" and "receivable" are also the ones the
    // folder categories and the existing records use for their direction.
    QJsonObject entry = field("entry_type", "select", "Tipo de lançamento", doc, "payable");
    entry["options"] =
        options({{"payable", "Despesa (a pagar)"}, {"receivable", "Receita (a receber)"}});
    out.append(entry);
    QJsonObject title = field("title", "text", "Assunto", doc);
    // The counterpart on the server is the "create" action, which refuses a title that is empty or
    // blank.
    title["required"] = true;
    out.append(title);
    QJsonObject supplier = field("supplier_name", "text", "Fornecedor", doc);
    supplier["placeholder"] = QStringLiteral("Digite para buscar");
    supplier["suggestions"] = suggestions({{5, "Acme Ltda", "Ferragens · Nagoya"},
                                           {8, "Tokai Logística", "Transporte"},
                                           {11, "Papelaria Sakura", "Material de escritório"},
                                           {14, "Posto Ipiranga Toyohashi", "Combustível"},
                                           {17, "Abaco Contabilidade", "Serviços contábeis"}});
    out.append(supplier);
    out.append(field("supplier_create_new", "checkbox", "Cadastrar fornecedor novo", doc, false));
    QJsonObject client = field("client_name", "text", "Cliente", doc);
    client["placeholder"] = QStringLiteral("Digite para buscar");
    client["suggestions"] = suggestions({{3, "Velmar Indústria", "Cliente · Hamamatsu"},
                                         {6, "Toyota Boshoku", "Cliente · Kariya"},
                                         {9, "Suzuki Peças", "Cliente · Iwata"}});
    out.append(client);
    QJsonObject category = field("category_name", "text", "Categoria", doc);
    category["suggestions"] = suggestions({{21, "Manutenção", "Despesa operacional"},
                                           {22, "Combustível", "Frota"},
                                           {23, "Material de escritório", "Administração"},
                                           {24, "Vendas de serviços", "Receita"}});
    out.append(category);
    // The department ids are texts, as for the cards. The read data names a department by its
    // label, for example "Produção", so a client has to find the option by label to select it.
    QJsonObject department = field("department_id", "select", "Departamento", doc);
    department["options"] =
        options({{"1", "Produção"}, {"2", "Logística"}, {"3", "Administração"}, {"4", "Vendas"}});
    out.append(department);
    out.append(field("description", "textarea", "Observações", doc, ""));

    out.append(field("original_currency", "text", "Moeda", amounts, "JPY"));
    // The amounts carry no value at first, so an empty amount can be told from a 0.
    out.append(field("original_expected_amount", "number", "Valor previsto", amounts));
    out.append(field("original_ordered_amount", "number", "Valor do pedido", amounts));
    out.append(field("original_invoiced_amount", "number", "Valor faturado", amounts));
    out.append(field("original_approved_amount", "number", "Valor aprovado", amounts));
    out.append(field("original_tax_amount", "number", "Imposto", amounts));
    out.append(field("exchange_rate", "number", "Câmbio", amounts));
    out.append(field("exchange_rate_date", "date", "Data do câmbio", amounts));
    QJsonObject payment =
        field("payment_type", "select", "Forma de pagamento", amounts, "invoiced");
    payment["options"] = options({{"invoiced", "Faturado"},
                                  {"bank", "Transferência"},
                                  {"cash", "Dinheiro"},
                                  {"card", "Cartão"}});
    out.append(payment);
    QJsonObject card = field("card_id", "select", "Cartão", amounts);
    card["options"] = options({{"1", "Corporativo Visa ···4410"}, {"2", "Frota JCB ···9021"}});
    out.append(card);

    out.append(field("purchase_date", "date", "Data da compra", dates));
    out.append(field("confirmed_due_date", "date", "Vencimento", dates));
    out.append(field("invoice_date", "date", "Data da fatura", dates));
    // A text field, not a number, because its value carries the percent sign, in the same form as
    // the "tax_rate" that singleOcr() returns.
    out.append(field("tax_rate", "text", "Alíquota", dates, "10%"));

    // Hidden fields without a starting value. Several are filled by choosing a folder: the keys in
    // the selections of folders(), such as "labor_cost_category" or "driver_name", are names from
    // this list and have to stay the same in both places.
    for (const char *hidden :
         {"department_name", "supplier_id", "client_id", "category_id", "exchange_rate_provider",
          "exchange_rate_source", "labor_cost_category", "expense_department", "expense_category",
          "driver_name", "revenue_channel", "supplier_registration_number", "quick_document_type",
          "quick_document_number", "quick_ocr_payload", "quick_ocr_raw_text"})
        out.append(field(hidden, "hidden", "", ""));
    // These three have a starting value, so they stand outside the loop. The composition is JSON
    // written as a text, not a nested object, and has to be parsed by whoever reads it.
    out.append(field("exchange_rate_mode", "hidden", "", "", "auto"));
    out.append(field("manual_composition_json", "hidden", "", "", "{\"enabled\":false}"));
    out.append(field("regulated_transaction", "hidden", "", "", false));
    return out;
}

// A node of the folder tree. `selection` maps form field names to the values that choosing the
// folder stands for.
QJsonObject folder(const char *label, QJsonObject selection, QJsonArray children = {})
{
    QJsonObject out{{"label", QString::fromUtf8(label)}, {"selection", selection}};
    // A folder without subfolders has no "children" key at all, rather than an empty list.
    if (!children.isEmpty())
        out["children"] = children;
    return out;
}

// Builds the three trees first and then wraps each in a category. The selections are left
// untranslated by answer(), because their values have to equal the option values and the read
// data, whatever the language.
QJsonObject folders()
{
    // A subfolder states its full selection. "Peças e ferragens" repeats the "maintenance" of its
    // parent and adds a department, while "Serviços terceirizados" has "outsourced" in its place.
    // Nothing here merges a parent's selection into a child's.
    QJsonArray invoices{
        folder(
            "Manutenção de máquinas", {{"labor_cost_category", "maintenance"}},
            QJsonArray{folder("Peças e ferragens", {{"labor_cost_category", "maintenance"},
                                                    {"expense_department", "Produção"}}),
                       folder("Serviços terceirizados", {{"labor_cost_category", "outsourced"}})}),
        folder("Logística", {{"expense_department", "Logística"}})};
    // The expense categories and departments written here are the same words as the values of the
    // "expenseCategories" and "expenseDepartments" lists in page(). Changing a word in one place
    // breaks the match with the other.
    QJsonArray receipts{
        folder("Combustível", {{"expense_category", "Combustível"}}),
        folder("Frota — motoristas", QJsonObject{{"expense_category", "Combustível"},
                                                 {"driver_name", "Ricardo Tanaka"},
                                                 {"expense_department", "Logística"}}),
        folder("Escritório", {{"expense_category", "Material de escritório"},
                              {"expense_department", "Administração"}})};
    // The channels "services" and "scrap" are the values of the "revenueChannels" list in page().
    QJsonArray income{folder("Serviços de usinagem", {{"revenue_channel", "services"}}),
                      folder("Venda de sucata", {{"revenue_channel", "scrap"}})};
    // "entry" ties a category to the direction of the entry: invoices and receipts belong to
    // expenses, income to receivables. "key" is the fixed name, while "label" changes with the
    // language.
    return {
        {"labels",
         QJsonObject{{"destination", "Destino no Drive"},
                     {"monthHint", "A pasta do mês é escolhida pela data do documento."}}},
        {"categories", QJsonArray{QJsonObject{{"entry", "payable"},
                                              {"key", "invoices"},
                                              {"label", "Notas fiscais"},
                                              {"tree", invoices}},
                                  QJsonObject{{"entry", "payable"},
                                              {"key", "receipts"},
                                              {"label", "Recibos"},
                                              {"tree", receipts}},
                                  QJsonObject{{"entry", "receivable"},
                                              {"key", "income"},
                                              {"label", "Receitas"},
                                              {"tree", income}}}},
    };
}

// The texts of the batch review, sent as "t" inside the workspace. The keys stay fixed and the
// Portuguese texts are put in the asked language by answer(), so each text has to be written
// exactly as in kFinanceEntryPhrases.
QJsonObject texts()
{
    return {
        {"confirm", "Confirmar"},
        {"pdf_and_images", "PDF e imagens"},
        {"registered", "Registrado"},
        {"empty_hint", "Adicione PDFs ou fotos de notas, recibos e pedidos."},
        {"memory_note", "Os lotes ficam nesta tela até você sair; o servidor guarda os lidos."},
        {"docs", "docs"},
        {"dossiers", "dossiês"},
        {"document", "Documento"},
        {"remove_doc", "Remover"},
        {"remove_doc_q", "remover este arquivo do lote?"},
        {"remove_last_q", "Remover o último arquivo? O lote ficará vazio."},
        {"read_ocr", "Ler com OCR"},
        {"register", "Registrar"},
        {"possible_duplicate", "Possível duplicado"},
        {"duplicate_doc_hint", "Um documento igual já foi lançado. Confira antes de registrar."},
        {"likely_dossier", "Dossiê provável"},
        {"likely_dossier_hint", "O servidor sugere um registro existente para este documento."},
        {"quality_review", "Leitura com baixa confiança: revise os campos."},
        {"check_before", "Confira os dados lidos antes de registrar."},
        {"del_item", "Excluir documento"},
        {"del_item_q", "Excluir este documento do lote?"},
        {"put_in_dossier", "Colocar no dossiê"},
        {"new_dossier", "Novo dossiê"},
        {"view_crop", "Ver recorte"},
        {"view_original", "Ver original"},
        {"rotate", "Girar"},
        {"rereading", "Ler de novo"},
        {"use_page", "Usar página inteira"},
        {"page", "Página"},
        {"crop_compressed", "recorte comprimido"},
        {"dossier_target", "Dossiê de destino"},
        {"keep_new_dossier", "Novo registro"},
        {"subject", "Assunto"},
        {"main_supplier", "Fornecedor principal"},
        {"payment_method", "Forma de pagamento"},
        {"entry_type", "Tipo de lançamento"},
        {"payment_route", "Via de pagamento"},
        {"card", "Cartão"},
        {"cost_bucket", "Centro de custo"},
        {"labor_cost_category", "Categoria de mão de obra"},
        {"expense_department", "Departamento da despesa"},
        {"expense_category", "Categoria da despesa"},
        {"revenue_channel", "Canal de receita"},
        {"driver", "Motorista"},
        {"period_start", "Início do período"},
        {"period_end", "Fim do período"},
        {"doc_type", "Tipo de documento"},
        {"issuer", "Emitente"},
        {"description", "Descrição"},
        {"doc_number", "Número"},
        {"reg_number", "Registro do emitente"},
        {"date", "Data"},
        {"due", "Vencimento"},
        {"total", "Total"},
        {"tax", "Imposto"},
        {"indicates_paid", "Consta como pago"},
    };
}

// One read document of a batch. Both picture links are made from `id`, so ids have to differ
// between the items of a batch. The revision starts at 1 and is raised by the reread, rotate and
// use-page actions.
QJsonObject item(int id, int page, int index, const char *group, QJsonObject data)
{
    QJsonObject out{{"id", id},
                    {"page_number", page},
                    {"item_index", index},
                    {"revision", 1},
                    {"crop_url", fileUrl("crop", id)},
                    {"thumb_url", fileUrl("thumb", id)},
                    {"data", data}};
    // Items with the same group key are proposed as one dossier, as 31 and 32 are with "A". With a
    // null group the key is left out and the item stands alone.
    if (group)
        out["suggested_group_key"] = QString::fromLatin1(group);
    return out;
}

// Fills the read data of an invoice that Velmar Indústria has to pay. Recipient, due date,
// currency, payment method and direction are fixed, so a document with another direction, such as
// the income in preparedBatch(), is written out by hand.
QJsonObject invoiceData(const char *issuer, const char *summary, double total, const char *date)
{
    // The number comes from the total alone: 12800 % 9973 gives NF-2827, and 4400 gives NF-4400.
    // Two invoices with the same total therefore share a number. A total with 10% tax included
    // holds one eleventh as tax, so 4400 gives 400.
    return {{"document_type", "invoice"},
            {"issuer_name", QString::fromUtf8(issuer)},
            {"recipient_name", "Velmar Indústria"},
            {"line_summary", QString::fromUtf8(summary)},
            {"document_number", QStringLiteral("NF-%1").arg(int(total) % 9973)},
            {"document_date", QString::fromLatin1(date)},
            {"due_date", "2025-02-28"},
            {"total_amount", total},
            {"tax_amount", std::round(total / 11)},
            {"currency", "JPY"},
            {"payment_method", "振込"},
            {"flow_direction", "payable"},
            {"is_paid", false}};
}

// The batch that each page answer contains. Its items differ on purpose in the marks they carry,
// so the review can be seen with a suggested record, a duplicate and a low-confidence reading side
// by side.
QJsonObject waitingBatch()
{
    QJsonObject first =
        item(31, 1, 1, "A",
             invoiceData("Acme Ltda", "Parafusos e porcas — janeiro", 12800, "2025-01-14"));
    // Points to the record with id 12 in the "records" list of page(), which is also from Acme
    // Ltda. The two ids have to be changed together.
    first["suggested_record_id"] = 12;
    QJsonObject second =
        item(32, 2, 1, "A", invoiceData("Acme Ltda", "Arruelas e buchas", 4400, "2025-01-15"));
    // The mark sits on the item, beside "data" and not inside it, like the suggested record above.
    second["duplicate_document_id"] = 881;
    // This reading is sparser than those of invoiceData(): it has no number, tax, currency or
    // direction. "needs_review" is part of the read data itself, so it can be seen after the
    // payload has been parsed.
    QJsonObject receipt{{"document_type", "receipt"},
                        {"issuer_name", "Posto Ipiranga Toyohashi"},
                        {"line_summary", "Combustível da van 3"},
                        {"document_date", "2025-01-16"},
                        {"total_amount", 6350},
                        {"payment_method", "cash"},
                        {"needs_review", true},
                        {"expense_category", "Combustível"},
                        {"driver_name", "Ricardo Tanaka"}};
    // Written out instead of calling item(), since that would add a "data" object. Here the
    // reading comes as JSON inside a text, which the reader has to parse a second time. It has no
    // group key either.
    QJsonObject third{
        {"id", 33},
        {"page_number", 3},
        {"item_index", 1},
        {"revision", 1},
        {"crop_url", fileUrl("crop", 33)},
        {"thumb_url", fileUrl("thumb", 33)},
        {"ocr_payload", QString::fromUtf8(QJsonDocument(receipt).toJson(QJsonDocument::Compact))}};
    // Id 30 in the original's link is one that fileRoute answers with a PDF, in line with the type
    // given here. Another id below 500 would bring a picture instead.
    return {{"token", "RB-2025-0117"},
            {"revision", 4},
            {"original_name", "digitalizacao_2025-01-17.pdf"},
            {"original_url", fileUrl("original", 30)},
            {"original_mime", "application/pdf"},
            {"items", QJsonArray{first, second, third}}};
}

// The batch behind the queue "Q1". Its own token, Q1-2025-0120, differs from the queue's: the
// queue's token asks for the page, the batch's token names the batch when it is committed.
QJsonObject queueBatch()
{
    return {{"token", "Q1-2025-0120"},
            {"revision", 1},
            {"original_name", "caixa_entrada_janeiro.jpg"},
            {"original_url", fileUrl("original", 40)},
            {"original_mime", "image/jpeg"},
            {"items", QJsonArray{item(41, 1, 1, nullptr,
                                      invoiceData("Tokai Logística", "Frete Nagoya–Hamamatsu",
                                                  27500, "2025-01-19"))}}};
}

// Gives the same rows as options(), so a change there reaches the workspace lists as well.
QJsonArray listOf(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    return options(rows);
}

// Puts the whole page together: the workspace for the batches first, then the texts, the form's
// schema, the folders and the queues around it. All of it is in Portuguese at this point; the
// language is applied afterwards by answer().
QJsonObject page(const QString &batch)
{
    // The waiting batch is always the first of the list.
    QJsonArray review{waitingBatch()};
    // The comparison is exact, so "q1" or an unknown token simply gives the page without the extra
    // batch and no error. The token is the one listed under "queues" below.
    if (batch == u"Q1")
        review.append(queueBatch());
    // The lists here are what the review offers for a dossier. Their values have to agree with the
    // rest of the data: "documents" with the "document_type" of the readings, "payments" and
    // "entryTypes" with the "payment" and "entry_type" of the records.
    const QJsonObject workspace{
        {"t", texts()},
        {"reviewBatches", review},
        {"documents", options({{"invoice", "Nota fiscal"},
                               {"receipt", "Recibo"},
                               {"purchase_order", "Pedido de compra"},
                               {"order_confirmation", "Confirmação de pedido"},
                               {"other", "Outro"}})},
        {"records", QJsonArray{QJsonObject{{"id", 12},
                                           {"label", "#12 Acme Ltda — manutenção de janeiro"},
                                           {"supplier", "Acme Ltda"},
                                           {"client", ""},
                                           {"payment", "bank"},
                                           {"entry_type", "payable"}},
                               QJsonObject{{"id", 15},
                                           {"label", "#15 Velmar Indústria — usinagem"},
                                           {"supplier", "Velmar Indústria"},
                                           {"client", "Velmar Indústria"},
                                           {"payment", "invoiced"},
                                           {"entry_type", "receivable"}}}},
        {"payments", listOf({{"invoiced", "Faturado"},
                             {"bank", "Transferência"},
                             {"cash", "Dinheiro"},
                             {"card", "Cartão"}})},
        {"entryTypes", listOf({{"payable", "Despesa"}, {"receivable", "Receita"}})},
        {"paymentRoutes", listOf({{"transfer", "Transferência bancária"},
                                  {"debit", "Débito automático"},
                                  {"counter", "Pagamento no caixa"}})},
        {"cards", QJsonArray{QJsonObject{{"id", 1}, {"label", "Corporativo Visa ···4410"}},
                             QJsonObject{{"id", 2}, {"label", "Frota JCB ···9021"}}}},
        {"costBuckets", listOf({{"production", "Produção"}, {"overhead", "Indiretos"}})},
        {"laborCostCategories",
         listOf({{"maintenance", "Manutenção"}, {"outsourced", "Terceirizados"}})},
        {"expenseDepartments", listOf({{"Produção", "Produção"},
                                       {"Logística", "Logística"},
                                       {"Administração", "Administração"}})},
        {"expenseCategories", listOf({{"Combustível", "Combustível"},
                                      {"Material de escritório", "Material de escritório"},
                                      {"Manutenção", "Manutenção"}})},
        {"revenueChannels", listOf({{"services", "Serviços"}, {"scrap", "Sucata"}})},
    };
    // "labels" and "copy" hold the page's texts, "schema" the single form and "workspace" the
    // batch review, so both ways of entering arrive in one answer and switching between them needs
    // no further request.
    return {
        {"title", "Lançamento financeiro"},
        {"labels",
         QJsonObject{{"leave", "Sair"},
                     {"cancel", "Cancelar"},
                     {"leave_q", "Sair sem salvar? O que foi digitado e os lotes se perdem."},
                     {"leave_keep", "Continuar aqui"},
                     {"fx_refresh", "Atualizar câmbio"},
                     {"save", "Salvar lançamento"},
                     {"ocr_create_title", "Conferir leitura"},
                     {"ocr_done", "O documento foi lido. Confira e corrija antes de aplicar."},
                     {"ocr_apply_form", "Aplicar ao formulário"}}},
        {"copy",
         QJsonObject{
             {"page_title", "Lançamento financeiro"},
             {"subtitle", "Notas, recibos, pedidos e receitas entram nos livros por aqui."},
             {"rule_one", "Um documento, um lançamento."},
             {"rule_direction", "Despesa ou receita: escolha a direção certa."},
             {"rule_memory", "Nada fica salvo até você registrar."},
             {"rule_drive", "O arquivo vai para a pasta do mês no Drive."},
             {"choose_title", "Como você quer lançar?"},
             {"choose_hint", "Escolha um documento por vez ou vários em lote."},
             {"single", "Um documento"},
             {"single_badge", "Formulário completo"},
             {"single_body", "Leia por OCR ou digite, confira e registre na hora."},
             {"batch", "Vários documentos"},
             {"batch_badge", "OCR em lote"},
             {"batch_body", "Envie PDFs ou fotos; revise os documentos lidos e registre juntos."},
             {"select", "Escolher"},
             {"change_mode", "Trocar modo"},
             {"single_title", "Documento"},
             {"single_hint", "Leia o documento por OCR ou preencha os campos abaixo."},
             {"single_ocr", "Ler documento (OCR)"},
             {"step_register", "Registrar lançamento?"},
             {"batch_title", "Lotes de documentos"},
             {"batch_hint", "Cada dossiê vira um lançamento. Confira tudo antes de registrar."}}},
        {"schema", schema()},
        {"workspace", workspace},
        {"folders", folders()},
        {"composition_copy",
         QJsonObject{{"title", "Composição manual do valor"},
                     {"hint", "Monte o valor a partir das linhas do documento."},
                     {"enable", "Usar composição"},
                     {"field", "Campo do valor"},
                     {"description", "Descrição"},
                     {"amount", "Valor"},
                     {"remove", "Remover"},
                     {"add", "Adicionar linha"},
                     {"total", "Total"},
                     {"error", "Confira as linhas: descrição e valor são obrigatórios."}}},
        {"queues", QJsonArray{QJsonObject{{"name", "Caixa de entrada — janeiro"},
                                          {"count", 4},
                                          {"received_at", "2025-01-20 09:12"},
                                          {"token", "Q1"}}}},
    };
}

// Chooses the reading by the start of the file name, ignoring case; the picture's contents play no
// part. "Recibo_03.jpg" gives the receipt, but "scan-recibo.jpg" gives the invoice, because the
// word has to come first.
QJsonObject singleOcr(const QString &fileName)
{
    const QString name = fileName.toLower();
    // The issuer is in small letters with a space at the end, so it equals the supplier suggestion
    // "Posto Ipiranga Toyohashi" once trimmed and compared without case. The payment method is the
    // word on the paper, 現金, and not the form's value "cash".
    if (name.startsWith(u"recibo"))
        return {{"document_type", "receipt"},
                {"issuer_name", "posto ipiranga toyohashi "},
                {"line_summary", "Combustível — van 3"},
                {"document_date", "2025-01-16"},
                {"total_amount", 6350},
                {"tax_amount", 577},
                {"payment_method", "現金"},
                {"category_name", "Combustível"},
                {"department_name", "Logística"},
                {"raw_text", "POSTO IPIRANGA TOYOHASHI\nGASOLINA 38,2L ¥6.350"}};
    // An order has no tax, due date or raw text, so a client has to cope with those keys missing.
    // The payment method "invoice" differs from the form's option value "invoiced".
    if (name.startsWith(u"pedido"))
        return {{"document_type", "purchase_order"},  {"issuer_name", "Papelaria Sakura"},
                {"line_summary", "Papel A4 e toner"}, {"document_number", "PO-2025-044"},
                {"document_date", "2025-01-18"},      {"total_amount", 18900},
                {"payment_method", "invoice"}};
    // The amount is in dollars and the rate comes with it: 480 at 151.23 is 72590.4 yen. The rate
    // is the same one the "exchange_rate" action gives for USD, so refreshing it does not change
    // the result.
    if (name.startsWith(u"usd"))
        return {{"document_type", "invoice"},
                {"issuer_name", "Abaco Contabilidade"},
                {"line_summary", "Licença anual do sistema"},
                {"document_date", "2025-01-10"},
                {"total_amount", 480.0},
                {"currency", "USD"},
                {"exchange_rate", 151.23},
                {"payment_method", "card"}};
    // The fallback for all other names and the fullest reading. "ACME ltda" differs from the
    // suggestion "Acme Ltda" in case alone. In the raw text the dot in ¥12.800 separates
    // thousands, while "total_amount" is the plain number 12800.
    return {{"document_type", "invoice"},
            {"issuer_name", "ACME ltda"},
            {"issuer_registration_number", "T4180001012345"},
            {"line_summary", "Parafusos e porcas — janeiro"},
            {"document_number", "NF-2025-0114"},
            {"document_date", "2025-01-14"},
            {"due_date", "2025-02-28"},
            {"total_amount", 12800},
            {"tax_amount", 1163},
            {"tax_rate", "10%"},
            {"payment_method", "振込"},
            {"department_name", "Produção"},
            {"raw_text", "ACME LTDA\nNF-2025-0114\nTOTAL ¥12.800"}};
}

// Makes up the batch for an uploaded file. Nothing is stored: the later actions on an item work
// from the ids and revisions that the client sends back.
QJsonObject preparedBatch(const QString &fileName)
{
    // Lives as long as the process, so a second upload gets new ids instead of those of the first.
    static int next = 500;
    // The first upload gets base 510 and items from 511, the next one base 520. The step of ten
    // leaves room for the three items at most, and bases above 500 are ones fileRoute recognises
    // as originals.
    const int base = (next += 10);
    // The ending of the name decides, in any case, so "SCAN.PDF" counts as a PDF.
    const bool pdf = fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    QJsonArray items;
    items.append(item(base + 1, 1, 1, "A",
                      invoiceData("Acme Ltda", "Parafusos M8 — fevereiro", 9600, "2025-02-03")));
    // A PDF adds a second document on page 1, told apart by its item index 2 and put in the same
    // suggested dossier "A", and a third on page 2.
    if (pdf) {
        items.append(item(base + 2, 1, 2, "A",
                          invoiceData("Acme Ltda", "Frete da entrega", 1500, "2025-02-03")));
        // An invoice issued by Velmar Indústria itself. It has no "flow_direction"; "velmar_role"
        // with "seller" is what marks it as income.
        QJsonObject income{{"document_type", "invoice"},
                           {"issuer_name", "Velmar Indústria"},
                           {"recipient_name", "Suzuki Peças"},
                           {"velmar_role", "seller"},
                           {"line_summary", "Usinagem de eixos — lote 77"},
                           {"document_date", "2025-02-04"},
                           {"total_amount", 154000},
                           {"payment_method", "invoiced"}};
        // Left without a group, so the income is not proposed for the same dossier as the two
        // expenses.
        items.append(item(base + 3, 2, 1, nullptr, income));
    }
    // The token is made from the base, for example OCR-510, and has to be sent back with
    // "ocr_commit", which checks no more than that it is not empty.
    return {{"token", QStringLiteral("OCR-%1").arg(base)},
            {"revision", 1},
            {"original_name", fileName},
            {"original_url", fileUrl("original", base)},
            {"original_mime", pdf ? "application/pdf" : "image/jpeg"},
            {"items", items}};
}

/// A drawn document page: a white sheet with a heading, lines and a total.
QByteArray pagePng(const QString &kind, int id)
{
    // Only the thumbnail is small; a crop and an original are drawn alike at full size. Both sizes
    // have the ratio 3 to 4, so one drawing fits both.
    const bool thumb = kind == u"thumb";
    QImage image(thumb ? QSize(240, 320) : QSize(900, 1200), QImage::Format_RGB32);
    image.fill(QColor(0xFA, 0xFA, 0xF7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All positions below are written for a sheet 900 wide and multiplied by this factor: 1 at
    // full size and about 0.27 for the thumbnail. A new element has to be scaled the same way or
    // it falls outside the small picture.
    const double s = image.width() / 900.0;
    painter.setPen(QPen(QColor(0x17, 0x4A, 0x8B), 6 * s));
    painter.drawLine(QPointF(60 * s, 110 * s), QPointF(840 * s, 110 * s));
    QFont font(QStringLiteral("Noto Sans"));
    // Qt needs a pixel size above 0, which the added 1 ensures. The heading gets 47 pixels at full
    // size and 13 in the thumbnail.
    font.setPixelSize(int(46 * s) + 1);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x29, 0x37));
    // The id in the heading is what tells one drawn page from another.
    painter.drawText(QRectF(60 * s, 30 * s, 780 * s, 70 * s), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("NOTA Nº %1").arg(id));
    painter.setPen(QPen(QColor(0x94, 0xA3, 0xB8), 3 * s));
    // Twelve lines from 180 down to 950, which leaves the box of the total at 1060 free. Each
    // third line stops at 520 to look like the end of a paragraph.
    for (int i = 0; i < 12; ++i) {
        const double y = (180 + i * 70) * s;
        painter.drawLine(QPointF(60 * s, y), QPointF((i % 3 == 2 ? 520 : 840) * s, y));
    }
    painter.fillRect(QRectF(520 * s, 1060 * s, 320 * s, 70 * s), QColor(0xE9, 0xEF, 0xF7));
    // Painting has to be finished before the image is saved further down, while the painter object
    // itself lives until the end of the function.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the finished picture is there to return without
    // another copy step.
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

QByteArray originalPdf(int id)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // Writer and painter stand in their own block because the end of the PDF is written when
        // they are destroyed. Returned any earlier, `bytes` would hold an incomplete document.
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Lote %1").arg(id));
        // At 72 dots per inch one unit is a point, and an A4 page is about 595 × 842. The
        // positions below, up to 500 across and 470 down, count on this.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
            // The writer starts with an open first page, so a new one is needed just before the
            // second. Calling it for both would leave a blank page in front.
            if (pageNumber > 1)
                writer.newPage();
            QFont font(QStringLiteral("Noto Sans"));
            font.setPixelSize(20);
            painter.setFont(font);
            painter.drawText(QPointF(40, 60),
                             QStringLiteral("Lote %1 — página %2").arg(id).arg(pageNumber));
            for (int i = 0; i < 10; ++i)
                painter.drawLine(QPointF(40, 110 + i * 40), QPointF(500, 110 + i * 40));
        }
    }
    return bytes;
}

/// Answers `body` in the asked language. What the documents say (the read data) and the values
/// the folders select and the read data match on (the expense departments and categories) stay
/// as written; those lists' labels are put in the language.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    const KSampleLang lang = kSampleLangOf(exchange->request());
    // The keys in the list are skipped with everything under them. Without "selection" and "data"
    // there, a word such as "Combustível" would be translated inside the values and no longer
    // match between folders, lists and readings.
    QJsonObject out = kSampleInLanguageKeeping(
        body, lang, kFinanceEntryPhrases,
        {"selection", "data", "ocr_payload", "expenseDepartments", "expenseCategories"});
    // The two expense lists were skipped as a whole, so this second pass puts their labels alone
    // in the language. In English, an entry then reads value "Produção" and label "Production".
    QJsonObject workspace = out.value("workspace").toObject();
    for (const char *list : {"expenseDepartments", "expenseCategories"}) {
        // In a body without a workspace this gives an empty array, and the loop has nothing to do.
        QJsonArray options = workspace.value(QLatin1String(list)).toArray();
        for (auto it = options.begin(); it != options.end(); ++it) {
            // toObject() gives a copy, so the changed option has to be written back through the
            // iterator, and further down the list into the workspace and the workspace into the
            // answer.
            QJsonObject option = it->toObject();
            option["label"] =
                kSamplePhraseIn(option.value("label").toString(), lang, kFinanceEntryPhrases);
            *it = option;
        }
        // Without this test a missing list would be added as an empty one.
        if (workspace.contains(QLatin1String(list)))
            workspace[QLatin1String(list)] = options;
    }
    // The action answers and the errors have no workspace and must not be given an empty one.
    if (out.contains("workspace"))
        out["workspace"] = workspace;
    kSampleJson(exchange, status, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    pageRoute("GET", "/api/mobile/v1/finance_entry.php",
              [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                  if (!kSampleAuthorized(server, exchange))
                      return;
                  // Without `batch` in the query the text is empty, and the page comes with the
                  // waiting batch alone.
                  answer(exchange, 200,
                         page(exchange->request().queryValue(QStringLiteral("batch"))));
              });

const KSampleRoute actionRoute(
    "POST", "/api/mobile/v1/finance_entry.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // An empty result means that the body could not be taken as multipart. This has to be
        // ruled out first, because the two helpers below read `*parts` without a test of their
        // own.
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        if (!parts) {
            answer(exchange, 400, {{"error", "multipart_required"}});
            return;
        }
        // A missing part, a part that is a file and an empty field all give an empty text, so the
        // actions test for empty and need no separate case for missing.
        const auto fieldOf = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part && !part->file ? QString::fromUtf8(part->value) : QString();
        };
        // Returns the file's name and not its contents, since the readings are chosen by name. A
        // file sent without a name therefore counts as no file.
        const auto fileOf = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part && part->file ? part->fileName : QString();
        };
        const QString action = fieldOf("action");
        if (action == u"single_ocr") {
            const QString file = fileOf("image_file");
            // "error" is a fixed code for the client to test, while "message" is a sentence for
            // the user and is put in the asked language.
            if (file.isEmpty()) {
                answer(exchange, 422,
                       {{"error", "file_required"}, {"message", "Envie um arquivo."}});
                return;
            }
            answer(exchange, 200, {{"ok", true}, {"data", singleOcr(file)}});
        } else if (action == u"exchange_rate") {
            // Makes "usd" and "USD" the same, and the answer returns the code in capitals.
            const QString currency = fieldOf("currency").toUpper();
            // Yen needs no conversion and gets 1.0. So does an empty or unknown currency, which is
            // answered without an error.
            const double rate = currency == u"USD" ? 151.23 : currency == u"EUR" ? 162.4 : 1.0;
            answer(exchange, 200,
                   {{"rate", QJsonObject{{"rate", rate},
                                         {"rate_date", kSampleCompanyToday().toString(Qt::ISODate)},
                                         {"currency", currency}}}});
        } else if (action == u"create") {
            // Trimming makes a title of spaces count as empty. The title is the one field this
            // action looks at, and nothing of the entry is stored.
            if (fieldOf("title").trimmed().isEmpty()) {
                answer(exchange, 422,
                       {{"error", "title_required"}, {"message", "Informe o assunto."}});
                return;
            }
            // The sentence stands in kFinanceEntryPhrases with {1} in the title's place, so its
            // wording here has to stay the same as there.
            answer(
                exchange, 200,
                {{"ok", true},
                 {"message",
                  QStringLiteral("Lançamento “%1” registrado.").arg(fieldOf("title").trimmed())}});
        } else if (action == u"ocr_prepare") {
            const QString file = fileOf("source_file");
            if (file.isEmpty()) {
                answer(exchange, 422, {{"error", "file_required"}});
                return;
            }
            answer(exchange, 200, {{"ok", true}, {"batch", preparedBatch(file)}});
        } else if (action == u"ocr_item_reread" || action == u"ocr_item_rotate" ||
                   action == u"ocr_item_use_page") {
            // The item is not looked up. An id that is missing or no number becomes 0, and the
            // links are then made for page 0.
            const int id = fieldOf("item_id").toInt();
            // The client's own revision is counted up, as none is kept here: 3 gives 4, and a
            // missing one gives 1.
            const int revision = fieldOf("revision").toInt() + 1;
            // The revision is added to the links so that they differ from the earlier ones and a
            // cached picture is not shown again. fileRoute does not read "r", so the picture drawn
            // stays the same.
            QJsonObject out{
                {"ok", true},
                {"revision", revision},
                {"crop_url", fileUrl("crop", id) + QStringLiteral("&r=%1").arg(revision)},
                {"thumb_url", fileUrl("thumb", id) + QStringLiteral("&r=%1").arg(revision)}};
            // Rotating or using the whole page changes the picture only, so those answers carry no
            // reading. The text "(relido)" shows that new data has arrived, and it is the same for
            // any item.
            if (action == u"ocr_item_reread")
                out["data"] =
                    invoiceData("Acme Ltda", "Parafusos e porcas (relido)", 12800, "2025-01-14");
            answer(exchange, 200, out);
        } else if (action == u"ocr_commit") {
            const QJsonDocument groups = QJsonDocument::fromJson(fieldOf("groups_json").toUtf8());
            // The groups have to be a JSON array; broken text or an object is refused. An empty
            // array passes, and the groups themselves are not looked into.
            if (!groups.isArray() || fieldOf("batch_token").isEmpty()) {
                answer(exchange, 422, {{"error", "bad_groups"}});
                return;
            }
            answer(exchange, 200, {{"ok", true}});
        } else {
            // Also reached when "action" is missing, since the helper then gives an empty text.
            answer(exchange, 400, {{"error", "unknown_action"}});
        }
    });

const KSampleRoute fileRoute(
    "GET", kFile, [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString kind = request.queryValue(QStringLiteral("f"));
        // A missing id becomes 0, which still gets a drawn page.
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        // The ids of originals answered as PDF: 30 from waitingBatch(), and those from 500 up,
        // where preparedBatch() numbers its batches. A new fixed batch with a PDF original has to
        // be added here.
        if (kind == u"original" && (id == 30 || id >= 500)) {
            exchange->respond(200, {{"Content-Type", "application/pdf"}}, originalPdf(id));
            return;
        }
        // Any other original, such as 40 of the queue's batch, is drawn as a full-size picture.
        // The id is not checked against the batches, so each number gets a page.
        if (kind == u"thumb" || kind == u"crop" || kind == u"original") {
            exchange->respond(200, {{"Content-Type", "image/png"}}, pagePng(kind, id));
            return;
        }
        // Reached when the kind is missing or unknown. The error goes out as JSON through
        // answer(), unlike the files above, which are sent with their own content type.
        answer(exchange, 404, {{"error", "not_found"}});
    });

} // namespace sample_finance_entry
