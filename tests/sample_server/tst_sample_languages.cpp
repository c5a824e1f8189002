// The sample workspace answers its pages in the language the client asks for by `ui_lang`:
// one page of each handler, asked over HTTP in pt, jp and en, carries a known label in that
// language, and the English answers keep none of the Portuguese or Japanese labels.
// A GUI application: some pages draw their documents (an entry's invoice PDF) as they answer.
#include "test_support.h"

#include "handlers/auth.h"
#include "sample_dates.h"
#include "sample_server.h"

#include "core/json.h"

#include <QBuffer>
#include <QDateTime>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <span>

using namespace Qt::StringLiterals;

namespace sample_languages_test {

/// The answer's text at a "/"-separated path of member names and list indexes; empty when the
/// path leads nowhere or to no text.
QString textAt(const kjson::Value &root, const QString &path)
{
    // The walk keeps one pointer into the parsed tree and moves it a step at a time, so nothing is
    // copied until the final text. For "kpis/0/label" it goes from the root object to the `kpis`
    // list, then to its first entry, then to that entry's `label`. The tree must outlive the call,
    // which holds since the callers keep their parsed answer in a local variable.
    const kjson::Value *at = &root;
    for (const QString &step : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A number counts as an index only when the current value is a list and the index lies
        // inside it. In other cases the step falls through to the name lookup below, so an object
        // with a member named "0" can still be reached. An index past the end of a list also falls
        // through, finds no object there, and ends in the empty result.
        if (isIndex && at->is_array() && index >= 0 && size_t(index) < at->as_array().size()) {
            at = &at->as_array().at(size_t(index));
            continue;
        }
        // The key bytes stay in a local variable because the string view passed to the lookup
        // points into them. A view taken over the temporary from `toUtf8()` would dangle by the
        // time the lookup ran. Steps such as "2026-01-01" in "year/holidays/2026-01-01/name" do
        // not parse as an integer and come here as plain names.
        const QByteArray key = step.toUtf8();
        const kjson::Object *object = at->if_object();
        const kjson::Value *next =
            object ? object->if_contains(std::string_view(key.constData(), size_t(key.size())))
                   : nullptr;
        // Both a value that is not an object and an object without this member arrive here as a
        // null pointer. The empty result then makes the caller's comparison with the expected
        // label fail, instead of crashing the test on a changed answer.
        if (!next)
            return {};
        at = next;
    }
    // A path that ends on a number, a boolean, a list or an object gives an empty string too. A
    // test that expects a label therefore also checks that the member is text, while a test that
    // expects an empty string cannot tell an empty member from one that is absent.
    return at->is_string()
               ? QString::fromUtf8(at->as_string().data(), qsizetype(at->as_string().size()))
               : QString();
}

/// One page of each handler that answers by language; `query` comes before `ui_lang`.
struct Page {
    // First half of the test row's name; the language is added after it, so "tasks" yields the
    // rows "tasks pt", "tasks jp" and "tasks en". Entries for the same page need different names
    // to be told apart in the output.
    const char *name;
    // Written without a leading slash, since `get()` puts one between the server's origin and the
    // path.
    const char *path;
    // Written without the leading "?" and without a closing "&", because `get()` adds both. It may
    // be empty. It is decoded as Latin-1, like the path and the key, so characters outside ASCII
    // would have to be percent-encoded here.
    const char *query;
    // The path handed to `textAt()`: member names and list indexes joined by "/". An index ties
    // the row to the order of the server's list, so "statuses/3/label" needs updating when a
    // status is inserted before the fourth one.
    const char *key;
    // The exact text expected when the page is asked in this language. The whole value is
    // compared, so punctuation, spaces and letter case count. The three label fields are decoded
    // as UTF-8, unlike the path, the query and the key.
    const char *pt;
    const char *jp;
    const char *en;
    // Left out by the entries that need no board. The null pointer then becomes an empty string in
    // the test's column, which tells the test to clear the server's board setting before asking.
    const char *board = nullptr; // the TV board the server is started with (--tv-board)
};

// Each entry becomes three test rows, one per language. Several entries may ask the same page and
// look at different members, as "tasks" and "tasks kpi" do, so that a title, a figure and a list
// label are each checked. Two languages may share a label here, such as "Manual" in Portuguese and
// English, because this table's test compares only the asked language's text and does not search
// for the others.
const Page kPages[] = {
    {"tasks", "api/mobile/brisel/v1/tasks_page.php", "tab=all&period=all&page=1", "title",
     "Minhas tarefas", "マイタスク", "My tasks"},
    {"tasks kpi", "api/mobile/brisel/v1/tasks_page.php", "tab=all&period=all&page=1",
     "kpis/0/label", "Atrasadas", "期限切れ", "Overdue"},
    {"task create", "api/mobile/brisel/v1/task_create.php", "task_scope=official",
     "labels/responsible", "Responsável", "担当", "Responsible"},
    {"task view", "api/mobile/brisel/v1/task_view.php", "id=2", "labels/complete_time_skip",
     "Sem tempo", "時間なし", "No time"},
    {"task view status", "api/mobile/brisel/v1/task_view.php", "id=2", "task/status_label",
     "A fazer", "未着手", "To do"},
    {"task editor", "api/mobile/brisel/v1/task_editor_page.php", "id=2", "fields/2/label",
     "Prioridade", "優先度", "Priority"},
    {"purchases", "api/mobile/brisel/v1/purchases_page.php", "tab=pending_approval&page=1",
     "labels/next_approval", "Próxima aprovação", "次の承認者", "Next approval"},
    {"purchases stage", "api/mobile/brisel/v1/purchases_page.php", "tab=pending_approval&page=1",
     "tabs/0/label", "Aguardando aprovação", "承認待ち", "Awaiting approval"},
    {"my purchases", "api/mobile/v1/my_purchases.php", "tab=mine&page=1", "labels/title",
     "Minhas compras", "自分の購入申請", "My purchases"},
    {"goods receiving", "api/mobile/brisel/v1/receipts_page.php", "", "title", "Recebimento (受入)",
     "受入", "Goods receiving"},
    {"expense receipts", "api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05",
     "title", "Recibos de despesas", "経費の領収書", "Expense receipts"},
    {"expense receipts column", "api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05",
     "labels/col_actions", "Ações", "操作", "Actions"},
    {"expense receipts month", "api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05",
     "month_labels/month_label", "maio de 2026", "2026年5月", "May 2026"},
    {"expense receipts store card", "api/mobile/brisel/v1/financial_receipts_page.php",
     "month=2026-05", "windows/2/label", "Cartão da loja", "店舗カード", "Store card"},
    {"expense receipts departments", "api/mobile/brisel/v1/financial_receipts_page.php",
     "month=2026-05", "dept_months/depts/unclassified", "Sem depto.", "部門なし", "No dept."},
    {"sales revenue", "api/mobile/brisel/v1/sales_revenue_page.php", "year=2025&month=4",
     "labels/fixed_cost", "Custos fixos", "固定費", "Fixed costs"},
    {"sales revenue kpi", "api/mobile/brisel/v1/sales_revenue_page.php", "year=2025&month=4",
     "kpis/0/label", "Vendas", "売上", "Sales"},
    {"sales dashboard", "api/mobile/brisel/v1/sales_dashboard_page.php", "period=2026-05",
     "labels/sc_stalled_title", "Oportunidades paradas", "停滞中の商談", "Stalled opportunities"},
    {"sales dashboard figure", "api/mobile/brisel/v1/sales_dashboard_page.php", "period=2026-05",
     "kpis/5/label", "Ticket médio", "平均受注額", "Average order"},
    {"sales dashboard month", "api/mobile/brisel/v1/sales_dashboard_page.php", "period=2026-05",
     "period_label", "maio 2026", "2026年5月", "May 2026"},
    {"delivery history", "api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05",
     "t/report_delivery_table_title", "Entregas concluídas", "完了した配送",
     "Completed deliveries"},
    {"delivery history period", "api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05",
     "period/label", "Maio de 2026", "2026年5月", "May 2026"},
    {"delivery history carrier", "api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05",
     "distributions/provider/0/label", "Frota própria", "自社便", "Own fleet"},
    {"delivery history weekday", "api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05",
     "distributions/weekday/5/label", "Sáb", "土", "Sat"},
    {"outsourced registry", "api/mobile/brisel/v1/outsourced_page.php", "op=list&status=active",
     "t/outsourced", "Terceirizados", "外注スタッフ", "Outsourced staff"},
    {"outsourced department", "api/mobile/brisel/v1/outsourced_page.php", "op=list&status=active",
     "rows/0/department", "Soldagem", "溶接", "Welding"},
    {"outsourced form", "api/mobile/brisel/v1/outsourced_page.php", "op=form&id=1", "tabs/1/label",
     "RH e jornada", "人事・勤務", "HR and hours"},
    {"outsourced form field", "api/mobile/brisel/v1/outsourced_page.php", "op=form&id=1",
     "tabs/0/fields/0/label", "Nome completo", "氏名", "Full name"},
    {"quotes", "api/mobile/brisel/v1/quotes_page.php", "", "title", "Orçamentos", "見積一覧",
     "Quotes"},
    {"receivables", "api/mobile/brisel/v1/receivables_page.php", "", "labels/actions", "Ações",
     "操作", "Actions"},
    {"receivables figure", "api/mobile/brisel/v1/receivables_page.php", "", "kpis/2/label",
     "A receber em 7 dias", "7 日以内に入金予定", "Receivables due within 7 days"},
    {"receivables entry", "api/mobile/brisel/v1/receivables_page.php", "", "rows/0/source_label",
     "Manual", "手入力", "Manual"},
    {"receivables filter", "api/mobile/brisel/v1/receivables_page.php", "", "filters/kind/2/label",
     "A pagar", "買掛", "Payable"},
    {"receivable entry", "api/mobile/brisel/v1/receivable_detail_page.php", "id=1&kind=receivable",
     "labels/financial_tab_history", "Histórico", "履歴", "History"},
    {"receivable entry field", "api/mobile/brisel/v1/receivable_detail_page.php",
     "id=1&kind=receivable", "fields/0/label", "Origem", "取込元", "Source"},
    {"receivable entry document", "api/mobile/brisel/v1/receivable_detail_page.php",
     "id=1&kind=receivable", "attachments/0/type", "Fatura", "請求書", "Invoice"},
    {"bulk reading", "api/mobile/brisel/v1/bulk_ocr_page.php", "",
     "labels/financial_bulk_ocr_save_all", "Salvar todos", "すべて保存", "Save all"},
    {"bulk reading category", "api/mobile/brisel/v1/bulk_ocr_page.php", "",
     "categories/payable/2/label", "↳ Energia elétrica", "↳ 電気代", "↳ Electricity"},
    {"records control", "api/mobile/brisel/v1/attendance_control_page.php",
     "from=2026-03-02&to=2026-03-02", "title", "Controle de registros", "打刻記録の管理",
     "Records control"},
    {"records control filter", "api/mobile/brisel/v1/attendance_control_page.php",
     "from=2026-03-02&to=2026-03-02", "statuses/3/label", "Sem saída", "退勤なし", "No clock-out"},
    {"records control place", "api/mobile/brisel/v1/attendance_control_page.php",
     "from=2026-03-02&to=2026-03-02", "rows/0/location", "Fábrica Hamamatsu", "浜松工場",
     "Hamamatsu factory"},
    {"schedule rules", "api/mobile/brisel/v1/work_schedule_rules_page.php", "", "title",
     "Regras de escala", "勤務ルール", "Schedule rules"},
    {"schedule rule form", "api/mobile/brisel/v1/work_schedule_rules_page.php", "action=form&id=1",
     "sections/0/fields/2/options/1/label", "Pessoa", "個人", "Person"},
    {"system users", "api/mobile/brisel/v1/users_page.php", "tab=list", "t/settings_users_title",
     "Usuários do sistema", "システムユーザー", "System users"},
    {"system user role", "api/mobile/brisel/v1/users_page.php", "tab=list", "rows/0/role/label",
     "Gerente", "マネージャー", "Manager"},
    {"system user link", "api/mobile/brisel/v1/users_page.php", "tab=list", "rows/0/link/label",
     "Colaborador", "社員", "Employee"},
    {"request history", "api/mobile/brisel/v1/attendance_history.php", "scope=mine&page=1", "title",
     "Meus pedidos", "自分の申請", "My requests"},
    {"request history filter", "api/mobile/brisel/v1/attendance_history.php", "scope=mine&page=1",
     "filters/statuses/4/label", "Retirados", "取り下げ", "Withdrawn"},
    {"new stock item", "api/mobile/brisel/v1/stock_create_page.php", "field_material_form=1",
     "labels/balance_section", "Saldo e armazenagem", "在庫数と保管", "Balance and storage"},
    {"new stock item type", "api/mobile/brisel/v1/stock_create_page.php", "field_material_form=1",
     "types/1/label", "Matéria-prima", "原材料", "Raw material"},
    {"resources", "api/mobile/brisel/v1/calendar_resources_page.php", "mode=day&date=2026-12-01",
     "title", "Salas, veículos e equipamentos", "会議室・車両・備品",
     "Rooms, vehicles and equipment"},
    {"resources legend", "api/mobile/brisel/v1/calendar_resources_page.php",
     "mode=day&date=2026-12-01", "legend/2/label", "Lotado", "満室", "Fully booked"},
    {"outsourced statements", "api/mobile/brisel/v1/mfg_payment_page.php", "op=list",
     "t/mfg_pstmt_title", "Demonstrativos de pagamento", "支払明細書", "Payment statements"},
    {"outsourced statement", "api/mobile/brisel/v1/mfg_payment_page.php", "op=view&id=1",
     "view/hanko/1/label", "Chefe de seção", "課長確認", "Section chief"},
    {"payment statements", "api/mobile/brisel/v1/payments_page.php", "month=2024-05", "title",
     "Extratos de pagamento", "支払明細", "Payment statements"},
    {"staff", "api/mobile/brisel/v1/staff_page.php", "status=active&page=1", "title",
     "Colaboradores", "社員一覧", "Employees"},
    {"staff status", "api/mobile/brisel/v1/staff_page.php", "status=active&page=1",
     "items/0/status_label", "Ativo", "在籍", "Active"},
    {"event page", "api/mobile/v1/dadi_events.php", "id=42", "copy/checklist_title",
     "Roteiro da fase", "フェーズの進行表", "Run sheet of the phase"},
    {"event phases", "api/mobile/v1/dadi_events.php", "id=42&phase=setup", "phases/1/label",
     "Dias do evento", "本番", "Event days"},
    {"contract signature", "api/mobile/v1/dadi_contract_signature.php", "id=57", "labels/agree",
     "Li e concordo com o contrato.", "契約内容に同意します。",
     "I have read and agree to the contract."},
    {"contract clause", "api/mobile/v1/dadi_contract_signature.php", "id=59", "clauses/1/title",
     "2. Pagamento", "第2条(支払)", "2. Payment"},
    {"help wiki", "api/wiki/v1.php", "product=brisel&action=index", "topics/0/title",
     "Primeiros passos no Brisel", "Brisel をはじめる", "Getting started with Brisel"},
    {"help topic", "api/wiki/v1.php", "product=brisel&action=topic&slug=4", "topic/title",
     "Guia do calendário", "カレンダーガイド", "Calendar guide"},
    {"office texts", "api/mobile/brisel/v1/office_v3.php", "call=layout", "copy/ov3_recep_call",
     "Próximo, por favor!", "次の方どうぞ！", "Next, please!"},
    {"office live operations", "api/mobile/brisel/v1/office_v3.php", "call=v3", "vps/tasks/0/short",
     "Banner da Web Shop", "Web Shop バナー", "Web Shop banner"},
    {"discovery form", "api/mobile/brisel/v1/discovery_page.php", "", "labels/estimate",
     "Estimativa", "見積", "Estimate"},
    {"invoice form", "api/mobile/brisel/v1/public_invoice_page.php", "", "sections/2/title",
     "Fornecedor", "仕入先", "Supplier"},
    {"driver postal lookup", "api/mobile/brisel/v1/logistics_employee_page.php",
     "action=postal_lookup&postal_code=4600002", "addresses/0/address",
     "Aichi, Nagoya, Naka-ku, Marunouchi", "愛知県名古屋市中区丸の内",
     "Marunouchi, Naka-ku, Nagoya, Aichi"},
    {"attendance management", "api/mobile/brisel/v1/attendance_manage_page.php", "op=meta",
     "t/ponto_manual_add", "Lançamento manual", "手入力で登録", "Manual entry"},
    {"attendance absence type", "api/mobile/brisel/v1/attendance_manage_page.php", "op=meta",
     "absence_types/0/label", "Férias remuneradas", "有給休暇", "Paid leave"},
    {"attendance record form", "api/mobile/brisel/v1/attendance_manage_page.php", "op=record&id=1",
     "t/title", "Editar registro", "打刻を編集", "Edit record"},
    {"monthly report", "api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01",
     "labels/page_title", "Demonstrativo mensal", "月次レポート", "Monthly report"},
    {"monthly report month", "api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01",
     "months/0/label", "Janeiro de 2027", "2027年1月", "January 2027"},
    {"monthly report legend", "api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01",
     "in/slices/0/label", "Peças automotivas", "自動車部品", "Automotive parts"},
    {"monthly report allocation", "api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01",
     "labor_alloc/rate_sum_label", "100,0%", "100.0%", "100.0%"},
    {"monthly lines", "api/mobile/brisel/v1/monthly_report_list_page.php", "month=2027-01&side=out",
     "title", "Saídas do mês", "今月の支出", "Money out this month"},
    {"monthly lines status", "api/mobile/brisel/v1/monthly_report_list_page.php",
     "month=2027-01&side=out", "status_options/1/label", "A pagar", "支払待ち", "To pay"},
    {"department performance", "api/mobile/brisel/v1/department_performance_page.php",
     "department=1&period=month&month=2025-04", "title", "Desempenho por departamento",
     "部門別実績", "Department performance"},
    {"department performance period", "api/mobile/brisel/v1/department_performance_page.php",
     "department=1&period=month&month=2025-04", "period/value", "abril de 2025", "2025年4月",
     "April 2025"},
    {"department performance department", "api/mobile/brisel/v1/department_performance_page.php",
     "department=1&period=month&month=2025-04", "departments/2/label", "Logística", "物流",
     "Logistics"},
    {"department performance records", "api/mobile/brisel/v1/department_performance_page.php",
     "department=1&period=month&month=2025-04&op=detail&key=hours", "rows/0/label",
     "Ordem de produção OP-5200", "製造指示 OP-5200", "Production order OP-5200"},
    {"receivable form", "api/mobile/brisel/v1/receivable_form_page.php", "", "title",
     "Novo lançamento", "新規登録", "New entry"},
    {"receivable form label", "api/mobile/brisel/v1/receivable_form_page.php", "",
     "labels/financial_form_payment_method", "Forma de pagamento", "支払方法", "Payment method"},
    {"receivable form option", "api/mobile/brisel/v1/receivable_form_page.php", "",
     "options/statuses/0/label", "Em aberto", "未入金", "Open"},
    {"member availability", "api/mobile/brisel/v1/calendar_availability_page.php",
     "start=2026-12-01&end=2026-12-07", "title", "Disponibilidade de membros", "メンバーの空き状況",
     "Member availability"},
    {"member availability shortcut", "api/mobile/brisel/v1/calendar_availability_page.php",
     "start=2026-12-01&end=2026-12-07", "shortcuts/1/label", "Esta semana", "今週", "This week"},
    {"driver shifts", "api/mobile/brisel/v1/driver_shift_calendar_page.php", "month=2026-12",
     "title", "Escala de motoristas", "ドライバー勤務表", "Driver shifts"},
    {"live map", "api/mobile/brisel/v1/logi_live_map_page.php", "", "t/logi_live_map_page_title",
     "Mapa GPS de rotas", "GPS ルートマップ", "GPS route map"},
    {"live map vehicle", "api/mobile/brisel/v1/logi_live_map_page.php", "action=positions",
     "drivers/1/vehicle", "Caminhão 2 t · 浜松 100 い 56-78", "トラック 2 t · 浜松 100 い 56-78",
     "Truck 2 t · 浜松 100 い 56-78"},
};

/// The shop floor, stock, purchasing, work orders, sales and the TV boards: one page of each
/// handler, its representative label in each language.
const Page kShopPages[] = {
    {"factory panel", "api/mobile/v1/factory_panel.php", "tab=workflow", "items/0/workflow_status",
     "Aguardando ativação", "稼働待ち", "Awaiting activation"},
    {"factory overview", "api/mobile/v1/station.php", "op=overview", "texts/active_stations",
     "Estações ativas", "稼働中のステーション", "Active stations"},
    {"stock list", "api/mobile/brisel/v1/stock_page.php", "stock_type=raw_material",
     "types/1/label", "Matéria-prima", "原材料", "Raw material"},
    {"stock item", "api/mobile/brisel/v1/stock_page.php", "action=detail&id=5", "item/name",
     "Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm"},
    {"floor purchase request", "api/mobile/v1/purchase.php", "", "orders/mine/0/name",
     "Barra chata 50×6", "平鋼 50×6", "Flat bar 50×6"},
    {"work order parts", "api/mobile/brisel/v1/material_piece_detail.php", "id=42",
     "pieces/0/next_route", "Galvanização → Entrega", "亜鉛めっき → 納品",
     "Galvanizing → Delivery"},
    {"work order case files", "api/mobile/brisel/v1/gyoumu_case_files.php", "id=42",
     "products/0/name", "Estrutura metálica", "鉄骨フレーム", "Steel frame"},
    {"department board", "api/mobile/brisel/v1/tv_board_page.php", "key=department_tasks_tv",
     "payload/departments/0/tasks/0/situation", "Aguardando material", "材料待ち",
     "Waiting for material"},
    {"sales board status", "api/mobile/brisel/v1/sales_design_page.php", "",
     "payload/sales/quotes/0/status/label", "Enviado", "送付済み", "Sent"},
    {"delivery notes", "api/mobile/brisel/v1/mfg_docs_page.php", "doc=dn&op=list", "rows/0/title",
     "Suporte soldado e montado", "ブラケット 溶接組立", "Welded bracket assembly"},
    {"leads", "api/mobile/brisel/v1/leads_page.php", "", "t/leads_panel_title", "Cadastro de leads",
     "リード登録", "Leads register"},
    {"stock item form", "api/mobile/brisel/v1/stock_edit_page.php", "id=5", "categories/0/label",
     "Aço", "鋼材", "Steel"},
    {"stock item form value", "api/mobile/brisel/v1/stock_edit_page.php", "id=5",
     "categories/0/value", "Aço", "Aço", "Aço"},
    {"stock receiving", "api/mobile/brisel/v1/stock_receiving_page.php", "", "labels/title",
     "Recebimento de materiais", "資材の受入", "Goods receiving"},
    {"stocktake", "api/mobile/brisel/v1/stocktake_page.php", "", "title", "Inventário (tanaoroshi)",
     "棚卸", "Stocktake (tanaoroshi)"},
    {"service tickets", "api/mobile/brisel/v1/service_provision_page.php", "",
     "rows/0/priority/label", "Média", "中", "Medium"},
    {"factory TV page", "api/mobile/brisel/v1/factory_v2_page.php", "",
     "payload/cards/0/deadline/text", "2 dias atrasada", "2日遅れ", "2 days late"},
    {"report panel", "api/mobile/brisel/v1/report_panel.php", "tab=all&page=1",
     "items/0/status_label", "Aguardando sua confirmação", "確認待ち",
     "Awaiting your confirmation"},
    {"floor hub", "api/mobile/brisel/v1/dadi_page.php", "", "areas_title", "Áreas de trabalho",
     "作業エリア", "Work areas"},
    {"floor planned orders", "api/mobile/v1/station.php", "op=planned", "planned/0/status_label",
     "Em produção", "製作中", "In production"},
    {"floor stock catalogue", "api/mobile/brisel/v1/dadi_stock_page.php", "", "items/0/name",
     "Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm"},
    {"work order 42", "api/mobile/brisel/v1/tickets.php", "id=42", "ticket/stage_label", "Soldagem",
     "溶接", "Welding"},
    {"work order 42 stage time", "api/mobile/brisel/v1/tickets.php", "id=42",
     "ticket/stages/items/0/timeline/elapsed", "3 d 8 h", "3日8時間", "3 d 8 h"},
    {"work order 42 feasibility", "api/mobile/brisel/v1/factory_feasibility.php", "ticket_id=42",
     "data/risks/1/title", "Fornecedor de tinta", "塗料の仕入先", "Paint supplier"},
    {"receivables category", "api/mobile/brisel/v1/receivables_page.php", "", "rows/0/category",
     "Peças estampadas", "プレス部品", "Stamped parts"},
    {"operations board", "api/mobile/brisel/v1/tv_board_page.php", "key=operations",
     "data/center/sub", "Todas as áreas da empresa, ao vivo", "全エリアをライブで",
     "Every area of the company, live", "operations"},
    {"operations board incident", "api/mobile/brisel/v1/tv_board_page.php", "key=operations",
     "data/domains/0/items/0/detail", "Etapa 1 de 6", "工程 1/6", "Stage 1 of 6", "operations"},
    {"staff board", "api/mobile/brisel/v1/tv_board_page.php", "key=staff", "groups/1/more",
     "+2 pessoas", "ほか2人", "+2 people", "groups_staff"},
};

/// Labels of the other languages that an English answer of the page must not carry, and the
/// language whose answer does carry them.
struct Foreign {
    // The path and the query have the same form as in `Page` and also go through `get()`.
    const char *path;
    const char *query;
    // Searched for in the raw body of the answer, not at a JSON path. Where the entry includes the
    // quotation marks, as "\"Prazo\"" does, it matches a complete JSON string and not a longer
    // text that merely contains the word. Entries without them, such as "Recebimento", forbid the
    // word anywhere, even in the middle of a sentence.
    const char *text;
    // Entries that leave this out are Portuguese. A Japanese text must name "jp", because the test
    // first asks the page in this language and requires the text to be there.
    const char *lang = "pt";
};

// Every entry costs two requests: one in its own language, where the text must appear, and one in
// English, where it must not. A page may have several entries, each with a different label, so
// that one untranslated string is reported by its own row.
const Foreign kForeign[] = {
    {"api/mobile/brisel/v1/tasks_page.php", "tab=all&period=all&page=1", "\"Prazo\""},
    {"api/mobile/brisel/v1/tasks_page.php", "tab=all&period=all&page=1", "\"Em andamento\""},
    {"api/mobile/brisel/v1/tasks_page.php", "tab=all&period=all&page=1", "\"Você\""},
    {"api/mobile/brisel/v1/task_view.php", "id=2", "\"Concluir\""},
    {"api/mobile/brisel/v1/task_view.php", "id=2", "\"Tarefa criada\""},
    {"api/mobile/brisel/v1/purchases_page.php", "tab=in_transit&page=1", "\"Em trânsito\""},
    {"api/mobile/brisel/v1/purchases_page.php", "tab=in_transit&page=1", "\"Solicitante\""},
    {"api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05", "\"Voltar\""},
    {"api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05",
     "\"Totais por departamento\""},
    {"api/mobile/brisel/v1/financial_receipts_page.php", "month=2026-05", "\"Forma de pagamento\""},
    {"api/mobile/brisel/v1/sales_revenue_page.php", "year=2025&month=4", "\"売上\"", "jp"},
    {"api/mobile/brisel/v1/sales_revenue_page.php", "year=2025&month=4", "\"全スタッフ\"", "jp"},
    {"api/mobile/brisel/v1/sales_dashboard_page.php", "period=2026-05", "\"Negociação\""},
    {"api/mobile/brisel/v1/sales_dashboard_page.php", "period=2026-05", "\"Proposta vencida\""},
    {"api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05", "\"Urgente\""},
    {"api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05", "Recebimento"},
    {"api/mobile/brisel/v1/delivery_history_page.php", "month=2026-05", "\"Mai\""},
    {"api/mobile/brisel/v1/outsourced_page.php", "op=list&status=all", "\"Usinagem\""},
    {"api/mobile/brisel/v1/outsourced_page.php", "op=list&status=all", "\"Sem furigana\""},
    {"api/mobile/brisel/v1/outsourced_page.php", "op=form&id=1", "\"Salvar\""},
    {"api/mobile/brisel/v1/outsourced_page.php", "op=form&id=1", "\"Feminino\""},
    {"api/mobile/brisel/v1/receivables_page.php", "", "\"Em aberto\""},
    {"api/mobile/brisel/v1/receivables_page.php", "", "\"Liquidado\""},
    {"api/mobile/brisel/v1/receivables_page.php", "", "Ordem de serviço"},
    {"api/mobile/brisel/v1/receivables_page.php", "", "\"Energia elétrica\""},
    {"api/mobile/brisel/v1/receivable_detail_page.php", "id=1&kind=receivable",
     "\"Lançamento criado\""},
    {"api/mobile/brisel/v1/receivable_detail_page.php", "id=1&kind=receivable",
     "\"Saldo em aberto\""},
    {"api/mobile/brisel/v1/bulk_ocr_page.php", "", "\"Custo direto\""},
    {"api/mobile/brisel/v1/bulk_ocr_page.php", "", "\"Conferir lançamentos\""},
    {"api/mobile/brisel/v1/attendance_control_page.php", "from=2026-03-02&to=2026-03-06",
     "\"Escritório central\""},
    {"api/mobile/brisel/v1/attendance_control_page.php", "from=2026-03-02&to=2026-03-06",
     "\"Faltas\""},
    {"api/mobile/brisel/v1/work_schedule_rules_page.php", "", "\"Nova regra\""},
    {"api/mobile/brisel/v1/users_page.php", "tab=list", "\"Abrir ficha\""},
    {"api/mobile/brisel/v1/users_page.php", "tab=list", "\"Sem vínculo\""},
    {"api/mobile/brisel/v1/attendance_history.php", "scope=all&page=1", "\"Aguardando\""},
    {"api/mobile/brisel/v1/attendance_history.php", "scope=all&page=1", "\"Hora extra\""},
    {"api/mobile/brisel/v1/stock_create_page.php", "field_material_form=1", "\"Almoxarifado\""},
    {"api/mobile/brisel/v1/stock_create_page.php", "field_material_form=1", "\"Em obra\""},
    {"api/mobile/brisel/v1/calendar_resources_page.php", "mode=period&start=2026-12-01",
     "\"Sala A\""},
    {"api/mobile/brisel/v1/calendar_resources_page.php", "mode=day&date=2026-12-01",
     "\"Reunião semanal de produção\""},
    {"api/mobile/brisel/v1/mfg_payment_page.php", "op=list", "\"Confirmado\""},
    {"api/mobile/brisel/v1/mfg_payment_page.php", "op=list", "\"Portal ativo\""},
    {"api/mobile/brisel/v1/mfg_payment_page.php", "op=view&id=1", "\"作成\"", "jp"},
    {"api/mobile/brisel/v1/staff_page.php", "status=all&page=1", "\"Afastado\""},
    {"api/mobile/brisel/v1/staff_page.php", "status=all&page=1", "\"Matrícula\""},
    {"api/mobile/v1/dadi_events.php", "id=42", "\"Nova tarefa\""},
    {"api/mobile/v1/dadi_events.php", "id=42", "\"進行表\"", "jp"},
    {"api/mobile/brisel/v1/office_v3.php", "call=v3", "\"Relatório mensal\""},
    {"api/mobile/brisel/v1/office_v3.php", "call=layout", "\"Senha {n}\""},
    {"api/mobile/brisel/v1/attendance_manage_page.php", "op=meta", "\"Folga à tarde\""},
    {"api/mobile/brisel/v1/attendance_manage_page.php", "op=meta", "\"Lançamento em lote\""},
    {"api/mobile/brisel/v1/attendance_manage_page.php", "op=record&id=1", "\"Escala\""},
    {"api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01", "\"Saldo inicial\""},
    {"api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01", "\"Atrasado\""},
    {"api/mobile/brisel/v1/monthly_report_page.php", "month=2027-01", "Fabricação"},
    {"api/mobile/brisel/v1/monthly_report_list_page.php", "month=2027-01&side=out",
     " lançamentos · "},
    {"api/mobile/brisel/v1/monthly_report_list_page.php", "month=2027-01&side=out", "\"Previsto\""},
    {"api/mobile/brisel/v1/department_performance_page.php", "period=month&month=2025-04",
     "\"Faturamento\""},
    {"api/mobile/brisel/v1/department_performance_page.php", "period=month&month=2025-04",
     " pessoas\""},
    {"api/mobile/brisel/v1/department_performance_page.php", "period=month&month=2025-04",
     "\"abr\""},
    {"api/mobile/brisel/v1/receivable_form_page.php", "", "\"Débito automático\""},
    {"api/mobile/brisel/v1/receivable_form_page.php", "", "\"Tem o recibo em mãos?\""},
    {"api/mobile/brisel/v1/calendar_availability_page.php", "start=2026-12-01&end=2026-12-07",
     "\"sáb\""},
    {"api/mobile/brisel/v1/calendar_availability_page.php", "start=2026-12-01&end=2026-12-07",
     "\"Outros dias\""},
    {"api/mobile/brisel/v1/driver_shift_calendar_page.php", "month=2026-12", "\"Motorista\""},
    {"api/mobile/brisel/v1/logi_live_map_page.php", "", "\"Motoristas ativos\""},
};

// The same kind of entry for the shop floor, stock and sales pages; the data function below joins
// both tables into one run. One page can be guarded against both languages, as the delivery notes
// are with "Eixo de transmissão" in Portuguese and "シャフト 精密研削" in Japanese.
const Foreign kShopForeign[] = {
    {"api/mobile/v1/factory_panel.php", "tab=live", "\"Em produção\""},
    {"api/mobile/v1/factory_panel.php", "tab=completed&page=1&page_size=20",
     "\"Enviada para obra\""},
    {"api/mobile/brisel/v1/stock_page.php", "stock_type=raw_material", "\"Zerado\""},
    {"api/mobile/brisel/v1/stock_page.php", "stock_type=raw_material", "Galpão"},
    {"api/mobile/v1/purchase.php", "", "\"Produção\""},
    {"api/mobile/brisel/v1/material_piece_detail.php", "id=42", "Solda → Pintura"},
    {"api/mobile/brisel/v1/tv_board_page.php", "key=department_tasks_tv", "\"Em andamento\""},
    {"api/mobile/brisel/v1/tv_board_page.php", "key=factory_capacity_tv", "Guarda-corpo"},
    {"api/mobile/brisel/v1/sales_design_page.php", "", "\"Em revisão\""},
    {"api/mobile/brisel/v1/mfg_docs_page.php", "doc=dn&op=list", "Eixo de transmissão"},
    {"api/mobile/brisel/v1/mfg_docs_page.php", "doc=dn&op=list", "シャフト 精密研削", "jp"},
    {"api/mobile/brisel/v1/leads_page.php", "", "\"Aguardando análise\""},
    {"api/mobile/brisel/v1/leads_page.php", "", " · há "},
    {"api/mobile/brisel/v1/stock_edit_page.php", "id=5", "\"Estoque mínimo\""},
    {"api/mobile/brisel/v1/stock_receiving_page.php", "", "\"Somente atrasados\""},
    {"api/mobile/brisel/v1/stocktake_page.php", "", "\"Maiores itens\""},
    {"api/mobile/brisel/v1/service_provision_page.php", "", "\"Aguardando peças\""},
    {"api/mobile/brisel/v1/factory_v2_page.php", "", "\"Peça fora de esquadro\""},
    {"api/mobile/brisel/v1/factory_v3_page.php", "", "\"Tinta epóxi cinza\""},
    {"api/mobile/v1/station.php", "id=1003", "\"Toque no cartão para a ação principal\""},
    {"api/mobile/v1/station.php", "step=cut", "\"Na fila\""},
    {"api/mobile/v1/stock_forms.php", "op=meta", "\"Matéria-prima\""},
    {"api/mobile/brisel/v1/tickets.php", "id=42", "\"Em produção\""},
    {"api/mobile/brisel/v1/tickets.php", "id=42", "A lâmina foi trocada"},
    {"api/mobile/brisel/v1/factory_feasibility.php", "ticket_id=42", "\"Sem hora extra\""},
};

} // namespace sample_languages_test

/// The everyday pages (announcements, calendar, directory, finance entry, notifications, the
/// menus, the time clock and its requests, meetings, cleaning, departments, device approvals,
/// Rudazo, the sample server-described pages and forms): one representative text per page,
/// asked in each language. The answer carries it
/// in the asked language, and the other two languages' forms of it nowhere.
namespace sample_languages_everyday {

// A separate type from the `Page` of `sample_languages_test`, with no board, as none of these
// pages needs one. Here all three texts are used in every row: one is expected at `key`, and the
// other two are searched for in the whole answer.
struct Page {
    const char *name;
    const char *path;
    const char *query;
    // May be empty or end in an empty value such as "scope="; `get()` appends the language after
    // an "&" in either case.
    const char *key;
    // Same path form as `textAt()` takes. A step may be a date, as in
    // "year/holidays/2026-01-01/name", because a step that is not an integer is looked up as a
    // member name.
    const char *pt;
    const char *jp;
    const char *en;
};

// Choose a text whose other two forms have no reason to stand elsewhere in the same answer as a
// complete JSON string, since the test rejects them anywhere in the body. A form that is part of a
// longer string does no harm: the Japanese "元日" also stands inside the Portuguese
// "Confraternização Universal (元日)", but there it is not enclosed by quotation marks of its own.
const Page kPages[] = {
    {"announcements", "api/mobile/brisel/v1/announcements_page.php", "scope=", "title",
     "Comunicados", "お知らせ", "Announcements"},
    {"announcement", "api/mobile/brisel/v1/announcements_page.php", "id=1", "items/0/title",
     "Inventário geral na sexta-feira", "金曜日に全体棚卸し", "Full stocktake on Friday"},
    {"announcement filter", "api/mobile/brisel/v1/announcements_page.php",
     "scope=", "filters/read/1/label", "Não lidos", "未読", "Unread"},
    {"calendar form", "api/mobile/brisel/v1/calendar_page.php", "view=month", "form/labels/title",
     "Novo evento", "新規予定", "New event"},
    {"calendar tool", "api/mobile/brisel/v1/calendar_page.php", "view=month", "tools/1/label",
     "Salas e equipamentos", "会議室・設備", "Rooms and equipment"},
    {"calendar reminder", "api/mobile/brisel/v1/calendar_page.php", "view=month",
     "form/reminders/2/label", "1 hora antes", "1時間前", "1 hour before"},
    {"calendar holiday", "api/mobile/brisel/v1/calendar_page.php", "view=year&focus=2026-06-01",
     "year/holidays/2026-01-01/name", "Confraternização Universal (元日)", "元日",
     "New Year's Day"},
    {"suppliers", "api/mobile/brisel/v1/directory.php", "type=supplier", "title", "Fornecedores",
     "仕入先", "Suppliers"},
    {"supplier kind", "api/mobile/brisel/v1/directory.php", "type=supplier", "kinds/1/label",
     "Serviços", "サービス", "Services"},
    {"client terms", "api/mobile/brisel/v1/directory.php", "type=client&id=1", "item/payment_terms",
     "30 dias", "30日", "30 days"},
    {"finance entry", "api/mobile/v1/finance_entry.php", "", "title", "Lançamento financeiro",
     "経理登録", "Finance entry"},
    {"finance entry field", "api/mobile/v1/finance_entry.php", "", "schema/0/label",
     "Tipo de lançamento", "登録の種類", "Entry type"},
    {"finance entry folder", "api/mobile/v1/finance_entry.php", "", "folders/categories/1/label",
     "Recibos", "領収書", "Receipts"},
    {"notifications", "api/mobile/brisel/v1/notifications_page.php", "tab=all&page=1", "title",
     "Notificações", "通知", "Notifications"},
    {"notification", "api/mobile/brisel/v1/notifications_page.php", "tab=all&page=1",
     "items/0/title", "3 tarefas novas atribuídas a você", "新しいタスクが3件割り当てられました",
     "3 new tasks assigned to you"},
    {"notification time", "api/mobile/brisel/v1/notifications_page.php", "tab=all&page=1",
     "items/0/created_at", "hoje 08:12", "今日 08:12", "today 08:12"},
    {"desktop notification", "api/mobile/brisel/v1/notifications.php", "unread=1&per_page=5",
     "items/0/title", "Relato de segurança na linha 2", "ライン2の安全報告",
     "Safety report on line 2"},
    {"notification settings", "api/mobile/brisel/v1/notify_prefs.php", "", "categories/2/label",
     "Segurança da conta", "アカウントのセキュリティ", "Account security"},
    {"web menu", "api/mobile/brisel/v1/web_menu.php", "", "tools_label", "Ferramentas", "ツール",
     "Tools"},
    {"web menu entry", "api/mobile/brisel/v1/web_menu.php", "", "me/0/label", "Meu perfil",
     "マイプロフィール", "My profile"},
    {"rail group", "api/mobile/brisel/v1/rail_menu.php", "", "modules/0/groups/0/label", "Rotina",
     "日常業務", "Routine"},
    {"rail section", "api/mobile/brisel/v1/rail_menu.php", "", "modules/1/label",
     "Divisão de Produção", "製造部門", "Production division"},
    {"rail card", "api/mobile/brisel/v1/rail_menu.php", "part=profile", "position",
     "Supervisora de produção", "製造スーパーバイザー", "Production supervisor"},
    {"time clock", "api/mobile/brisel/v1/clock.php", "", "hero/title", "Ponto", "勤怠",
     "Time clock"},
    {"time clock tile", "api/mobile/brisel/v1/clock.php", "", "panel/in/label", "Entrada", "出勤",
     "Clock in"},
    {"team time clock", "api/mobile/brisel/v1/attendance_hub_page.php", "", "title",
     "Ponto da equipe", "チームの勤怠", "Team time clock"},
    {"absence request", "api/mobile/brisel/v1/attendance_request.php", "kind=absence",
     "date_mode/range", "Vários dias", "複数日", "Several days"},
    {"approvals", "api/mobile/brisel/v1/approvals.php", "", "labels/absence", "Ausências",
     "休暇・不在", "Absences"},
    {"time report", "api/mobile/brisel/v1/time_report_page.php", "", "categories/3/label",
     "Espera de material", "材料待ち", "Waiting for material"},
    {"attendance report", "api/mobile/brisel/v1/attendance_report_page.php", "",
     "categories/0/label", "Efetivos", "正社員", "Staff"},
    {"search", "api/mobile/brisel/v1/search.php", "q=RZ-0042", "groups/0/items/0/subtitle",
     "Corredor C, prateleira 3", "通路 C、棚 3", "Aisle C, shelf 3"},
    {"meetings", "api/mobile/brisel/v1/meetings_page.php", "time_scope=all", "items/0/title",
     "Revisão trimestral de produção", "四半期の製造レビュー", "Quarterly production review"},
    {"schedule poll", "api/mobile/brisel/v1/schedule_poll_page.php", "poll=5", "labels/choice1",
     "1ª opção", "第1希望", "1st choice"},
    {"cleaning", "api/mobile/brisel/v1/cleaning_page.php", "", "title", "Limpeza de hoje",
     "今日の清掃", "Today's cleaning"},
    {"cleaning progress", "api/mobile/brisel/v1/cleaning_page.php", "", "progress_label",
     "3 de 5 tarefas concluídas", "5 件中 3 件完了", "3 of 5 tasks done"},
    {"departments", "api/mobile/brisel/v1/departments_page.php", "", "t/add_new",
     "Novo departamento", "新しい部門", "New department"},
    {"commute map", "api/mobile/brisel/v1/commute_map_page.php", "target=u7", "labels/title",
     "Mapa de deslocamento", "通勤経路図", "Commute map"},
    {"doorbell", "api/mobile/brisel/v1/doorbell.php", "action=list", "items/0/reason", "Entrega",
     "配達", "Delivery"},
    {"device approvals", "api/mobile/brisel/v1/fleet_enroll_page.php", "", "title",
     "Aprovação de PCs", "PC の承認", "PC approval"},
    {"rudazo", "api/mobile/brisel/v1/rudazo.php", "", "statuses/2/label", "Em uso", "使用中",
     "In use"},
    {"rudazo box", "api/mobile/brisel/v1/rudazo.php", "id=5", "box/items/3/unit", "rolos", "巻",
     "rolls"},
    {"sample page", "api/mobile/brisel/v1/page_view.php", "page=demo/blocks", "title",
     "Página de exemplo", "サンプルページ", "Sample page"},
    {"sample page block", "api/mobile/brisel/v1/page_view.php", "page=demo/blocks",
     "blocks/9/title", "Turnos desta semana", "今週のシフト", "Shifts this week"},
    {"sample clients", "api/mobile/brisel/v1/page_view.php", "page=developer/clients",
     "tabs/2/label", "Em atraso", "遅延", "Late"},
    {"route form", "api/mobile/brisel/v1/form_view.php", "form=logistics/daskel-route",
     "sections/1/title", "Carga refrigerada", "冷蔵の積荷", "Refrigerated load"},
    {"user registration", "api/mobile/brisel/v1/user_registration_page.php", "", "title",
     "Cadastro de usuário", "ユーザー登録", "User registration"},
    {"request roadmap", "api/mobile/v1/request_roadmap.php", "parte=detail&id=7", "item/title",
     "Exportar a ficha mensal pelo celular", "スマホから月次シートをエクスポート",
     "Export the monthly sheet from the phone"},
    {"feasibility", "api/mobile/brisel/v1/factory_feasibility.php", "ticket_id=42",
     "data/scenarios/1/label", "Sem hora extra", "残業なし", "Without overtime"},
};

} // namespace sample_languages_everyday

// All tests share one server and one network manager, and most of them send a real HTTP request
// and check the answer. A test that changes the server's state has to put it back before its first
// check, because a failed check returns from the function at once and the next row would run
// against the changed server. The data functions fill the table that the test of the same name
// reads row by row.
class TestSampleLanguages : public QObject {
    Q_OBJECT
private:
    // Created in `initTestCase()` and kept for the whole run. It is declared before the network
    // manager, so it is destroyed after it: the client side goes away while the server still
    // exists.
    std::unique_ptr<KSampleServer> m_server;
    QNetworkAccessManager m_http;

    // Asks one page as the demo user and returns its body, or an empty array for any status other
    // than 200. Callers rely on that: an empty body does not parse as JSON, so a refused request
    // fails their first check. For "id=2" in Portuguese the address ends in
    // "?id=2&ui_lang=pt&screen_lang=pt". The query is used as it stands, so a value that may hold
    // "&" or spaces must be percent-encoded by the caller.
    QByteArray get(const QString &path, const QString &query, const QString &lang)
    {
        // A television page names its language as `screen_lang`, every other page as `ui_lang`.
        QNetworkRequest request(QUrl(m_server->origin() + "/" + path + "?" + query +
                                     "&ui_lang=" + lang + "&screen_lang=" + lang));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        // Starts at zero so that a reply which brings no HTTP status, such as a refused
        // connection, is not taken for a success.
        int status = 0;
        const QByteArray body = kReplyBody(m_http.get(request), &status);
        // Dropping the body of an error answer keeps a test from finding its label in an error
        // message. The test of refusals needs exactly such a body, which is why it builds its own
        // request.
        return status == 200 ? body : QByteArray();
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test function. If one of its checks fails, the tests
    // are not run, so they may use `m_server` without testing it for null.
    void initTestCase()
    {
        // The server reads its sample data from the directory given here; the labels in the tables
        // above are tied to that data as well as to the handlers.
        m_server = std::make_unique<KSampleServer>(kSampleDataDir());
        // Port 0 leaves the choice of a free port to the system, so test programs can run side by
        // side. The tests take the address from `origin()` for each request and hold no port
        // number of their own.
        QVERIFY(m_server->listen(0));
        // The pages that name the current month name the company's: stand it.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T18:35:00+09:00", Qt::ISODate));
    }

    // Qt Test calls this before the test of the same name without "_data". The column names and
    // types must match the `QFETCH` lines there, and each row must stream its values in the order
    // of the columns.
    void anEverydayPageAnswersInOneLanguage_data()
    {
        using namespace sample_languages_everyday;
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // The same text in the two languages that were not asked for, in no particular meaning of
        // order.
        QTest::addColumn<QStringList>("others");
        // `Page` and `kPages` are the everyday ones here, because the using directive stands
        // inside this function. Both namespaces define these names, so bringing in
        // `sample_languages_test` as well would make them ambiguous.
        for (const Page &page : kPages) {
            const QString pt = QString::fromUtf8(page.pt);
            const QString jp = QString::fromUtf8(page.jp);
            const QString en = QString::fromUtf8(page.en);
            // Each language is paired with its own text and the two texts it must not show. The
            // "doorbell" entry asked in Japanese, for example, expects "配達" and forbids "Entrega"
            // and "Delivery".
            const std::tuple<const char *, QString, QStringList> langs[] = {
                {"pt", pt, {jp, en}}, {"jp", jp, {pt, en}}, {"en", en, {pt, jp}}};
            // The row name is built printf-style from two C strings, giving names such as
            // "doorbell jp".
            for (const auto &[lang, text, others] : langs)
                QTest::addRow("%s %s", page.name, lang)
                    << QString::fromLatin1(page.path) << QString::fromLatin1(page.query)
                    << QString::fromLatin1(page.key) << QString::fromLatin1(lang) << text << others;
        }
    }

    // Runs once per page and language. It first checks the text at its exact place, then searches
    // the whole answer for the other two forms, so it also catches a second copy of the text that
    // was left untranslated in another member.
    void anEverydayPageAnswersInOneLanguage()
    {
        using namespace sample_languages_test;
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QFETCH(QStringList, others);
        const QByteArray body = get(path, query, lang);
        const std::optional<kjson::Value> answer = kjson::parse(body);
        // The start of the body is printed on failure, cut to 200 bytes so that a large page does
        // not flood the output. When the request itself was refused the printed text is empty,
        // because `get()` returns no body then.
        QVERIFY2(answer && answer->is_object(), body.left(200).constData());
        QCOMPARE(textAt(*answer, key), expected);
        // The same text in the other two languages is left nowhere in the answer.
        const QString text = QString::fromUtf8(body);
        // `std::as_const` keeps the loop from detaching the shared Qt list, which a range loop
        // over a non-const list could do.
        for (const QString &other : std::as_const(others)) {
            // Two languages may write a text alike. Searching for it would then find the expected
            // text itself and fail a correct answer.
            if (other == expected)
                continue;
            // Turns the text into the form it has as a complete JSON string, escapes included. A
            // one-element array is written compactly, as ["元日"]; `mid(1)` drops the opening
            // bracket and `chopped(1)` the closing one, which leaves "元日" with its quotation
            // marks. The compact format matters: the indented one adds line breaks and spaces that
            // this cutting would not remove.
            const QString quoted =
                QString::fromUtf8(QJsonDocument(QJsonArray{other}).toJson(QJsonDocument::Compact))
                    .mid(1)
                    .chopped(1);
            // With the quotation marks included, a short word such as "Late" is not found inside a
            // longer string. A member name that equals the text would still match, since names are
            // quoted in JSON too.
            QVERIFY2(!text.contains(quoted), qPrintable(other));
        }
    }

    // Puts the two page tables into one set of rows, three for each entry. The columns differ from
    // the everyday test: there is a board to set, and no list of forbidden texts.
    void aPageAnswersInTheAskedLanguage_data()
    {
        using namespace sample_languages_test;
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("board");
        // The tables are arrays of different lengths and so of different types; spans give them
        // one type, which lets a single loop walk both. The spans only point at the constant
        // tables and copy no entries.
        const auto pages = {std::span<const Page>(kPages), std::span<const Page>(kShopPages)};
        for (const std::span<const Page> table : pages) {
            for (const Page &page : table) {
                // Pairs each language code with the entry's label, so the code sent to the server
                // and the text expected from it cannot get out of step.
                const std::pair<const char *, const char *> langs[] = {
                    {"pt", page.pt}, {"jp", page.jp}, {"en", page.en}};
                for (const auto &[lang, text] : langs)
                    QTest::addRow("%s %s", page.name, lang)
                        << QString::fromLatin1(page.path) << QString::fromLatin1(page.query)
                        << QString::fromLatin1(page.key) << QString::fromLatin1(lang)
                        << QString::fromUtf8(text) << QString::fromLatin1(page.board);
            }
        }
    }

    // Sets or clears the server's board, asks the page, clears the board again and then compares
    // one text. The label is compared as a whole, while other untranslated text in the answer is
    // the concern of the test after this one.
    void aPageAnswersInTheAskedLanguage()
    {
        using namespace sample_languages_test;
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QFETCH(QString, board);
        // The entry in the server's state that selects the TV board it answers with. The tests of
        // the groups boards and of the operations calendar write the same key.
        const QString boardKey = QStringLiteral("tv_boards/fixture");
        // An entry without a board must not inherit one, so the key is removed and not just left
        // alone. Setting an empty string would keep the key present, which is a different state
        // from having no such entry.
        if (board.isEmpty())
            m_server->state().remove(boardKey);
        else
            m_server->state().insert(boardKey, board);
        const QByteArray body = get(path, query, lang);
        // Done straight after the answer and before the checks. `QVERIFY2` and `QCOMPARE` return
        // from the function on failure, so a removal placed after them would be skipped and the
        // board would stay set for the tests that follow.
        m_server->state().remove(boardKey);
        const std::optional<kjson::Value> answer = kjson::parse(body);
        QVERIFY2(answer && answer->is_object(), body.left(200).constData());
        QCOMPARE(textAt(*answer, key), expected);
    }

    // Joins both tables of foreign labels into rows named by path and text. The name holds the
    // label itself, so the output shows at once which string was left untranslated.
    void anEnglishAnswerCarriesNoOtherLanguagesLabels_data()
    {
        using namespace sample_languages_test;
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lang");
        const auto foreigns = {std::span<const Foreign>(kForeign),
                               std::span<const Foreign>(kShopForeign)};
        // As with the pages, spans let one loop walk two arrays of different lengths.
        for (const std::span<const Foreign> table : foreigns) {
            for (const Foreign &foreign : table)
                QTest::addRow("%s %s", foreign.path, foreign.text)
                    << QString::fromLatin1(foreign.path) << QString::fromLatin1(foreign.query)
                    << QString::fromUtf8(foreign.text) << QString::fromLatin1(foreign.lang);
        }
    }

    // Makes two requests for one label. Looking at the English answer alone would prove little,
    // because a misspelt label or one the page no longer sends is absent from it as well.
    void anEnglishAnswerCarriesNoOtherLanguagesLabels()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(QString, lang);
        QVERIFY(QString::fromUtf8(get(path, query, lang)).contains(text));
        const QString body = QString::fromUtf8(get(path, query, QStringLiteral("en")));
        // An error answer comes back from `get()` as an empty body, which contains no foreign
        // label. Without this line a failing English page would pass the next check.
        QVERIFY(!body.isEmpty());
        QVERIFY2(!body.contains(text), qPrintable(text));
    }

    // The rows vary the language, the length and the letter case of the written weekday, and give
    // a date whose weekday the result must name in that same style.
    void aWeekdayIsNamedAsWritten_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        // This date is a Thursday. The written name says Wednesday in some rows and Saturday in
        // another, and the expected name follows the date in both: "Quarta-feira" becomes
        // "Quinta-feira" and "Sáb" becomes "Qui".
        const QDate thursday(2026, 12, 31);
        QTest::newRow("pt full") << u"Quarta-feira"_s << thursday << u"Quinta-feira"_s;
        QTest::newRow("en full") << u"Wednesday"_s << QDate(2027, 1, 2) << u"Saturday"_s;
        QTest::newRow("ja full") << u"水曜日"_s << QDate(2027, 1, 3) << u"日曜日"_s;
        QTest::newRow("ja short") << u"水"_s << QDate(2027, 1, 4) << u"月"_s;
        QTest::newRow("pt short") << u"Sáb"_s << thursday << u"Qui"_s;
        // The result keeps the capitals of the written form: "WED" with a Friday gives "FRI", not
        // "Fri".
        QTest::newRow("upper case") << u"WED"_s << QDate(2027, 1, 1) << u"FRI"_s;
        // 30 December 2026 is a Wednesday, so the written name is already right and must come back
        // unchanged.
        QTest::newRow("same day") << u"Wednesday"_s << QDate(2026, 12, 30) << u"Wednesday"_s;
        // A text that names no weekday comes back as it was, whatever the date. The same holds for
        // the empty text in the next row, so a caller may pass any label through the function.
        QTest::newRow("no weekday") << u"Obra Kariya"_s << thursday << u"Obra Kariya"_s;
        QTest::newRow("empty") << QString() << thursday << QString();
    }

    // Calls the helper directly with no request to the server. The groups board test below
    // computes its expected weekday with this same helper, so a fault in it shows up here by
    // itself.
    void aWeekdayIsNamedAsWritten()
    {
        QFETCH(QString, written);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        QCOMPARE(kSampleWeekdayLike(written, day), expected);
    }

    /// A groups board's clock line names today's weekday (the Japan date), in the board's
    /// language; the days its cards write lie in today's week, on their own weekdays.
    void aGroupsBoardNamesToday_data()
    {
        // The board to select in the server's state, the language to ask in, and the weekday to
        // hand to the helper as a model of style.
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("written");
        // Each written name is the word for Wednesday in the row's language, not the expected
        // answer. The test turns it into today's weekday with `kSampleWeekdayLike()`: on a
        // Thursday "Quarta-feira" yields "Quinta-feira".
        const std::tuple<const char *, const char *, const char *> rows[] = {
            {"groups_staff", "pt", "Quarta-feira"}, {"groups_staff", "jp", "水曜日"},
            {"groups_staff", "en", "Wednesday"},    {"groups_rudazo", "en", "Wednesday"},
            {"groups_calendar", "en", "Wednesday"}, {"groups_meeting", "jp", "水曜日"}};
        // The row name joins board and language, which keeps the three "groups_staff" rows apart.
        for (const auto &[board, lang, written] : rows)
            QTest::addRow("%s %s", board, lang)
                << QString::fromLatin1(board) << QString::fromLatin1(lang)
                << QString::fromUtf8(written);
    }

    void aGroupsBoardNamesToday()
    {
        using namespace sample_languages_test;
        QFETCH(QString, board);
        QFETCH(QString, lang);
        QFETCH(QString, written);
        // The board's today is the sample's clock in Japan.
        const auto japanToday = [] { return kSampleJapanNow().date(); };
        // The date is read before the request and again after it. If midnight in Japan falls
        // between the two, the server may have used either day, so the checks below accept both.
        // On an ordinary run the two dates are equal.
        const QDate before = japanToday();
        m_server->state().insert(QStringLiteral("tv_boards/fixture"), board);
        // The query asks for "groups" in every row; which groups board is answered depends on the
        // state set just above.
        const QByteArray body =
            get(QStringLiteral("api/mobile/brisel/v1/tv_board_page.php"), u"key=groups"_s, lang);
        // Removed before the first check for the same reason as in the page test: a failed check
        // leaves the function, and the board would remain set for later tests.
        m_server->state().remove(QStringLiteral("tv_boards/fixture"));
        const QDate after = japanToday();
        const std::optional<kjson::Value> answer = kjson::parse(body);
        QVERIFY2(answer && answer->is_object(), body.left(200).constData());
        const QString weekday = textAt(*answer, u"weekday"_s);
        // The expected name is computed for both dates with the row's model word. The message
        // prints the weekday that was answered, as this form of check does not show the compared
        // values itself.
        QVERIFY2(weekday == kSampleWeekdayLike(written, before) ||
                     weekday == kSampleWeekdayLike(written, after),
                 qPrintable(weekday));
        // The cards' first day is the Wednesday of the week the answer was made in.
        const auto wednesday = [](QDate day) { return day.addDays(3 - day.dayOfWeek()); };
        // Qt numbers the days from Monday as 1 to Sunday as 7, so adding 3 minus that number lands
        // on the Wednesday of the same Monday-to-Sunday week. Friday 1 January 2027 is day 5 and
        // moves back two days to 30 December 2026; a Sunday moves back four.
        const QString first = textAt(*answer, u"groups/0/cards/0/date"_s);
        // The calendar and meeting boards have their first card's date checked, each in its own
        // format. For the staff and rudazo boards the weekday above is the whole test.
        if (board == u"groups_calendar") {
            // The C locale gives English month names whatever the machine's language is. 30
            // December comes out as "Dec 30" and is then raised to "DEC 30", the form the board
            // writes.
            const auto shortDay = [](QDate day) {
                return QLocale::c().toString(day, u"MMM dd"_s).toUpper();
            };
            QVERIFY2(first == shortDay(wednesday(before)) || first == shortDay(wednesday(after)),
                     qPrintable(first));
            // The group's heading must repeat the date of its first card. It is compared with the
            // answered text and not with a date computed here, so heading and card have to agree
            // even when the answer was made around midnight. With the card at "DEC 30" the heading
            // reads "Wed · DEC 30".
            QCOMPARE(textAt(*answer, u"groups/0/name"_s), u"Wed · "_s + first);
        } else if (board == u"groups_meeting") {
            // The meeting board writes month and day as two-digit numbers, so the same Wednesday
            // reads "12/30".
            QVERIFY2(first == wednesday(before).toString(u"MM/dd"_s) ||
                         first == wednesday(after).toString(u"MM/dd"_s),
                     qPrintable(first));
        }
    }

    /// The operations board's calendar lies around today (the Japan date): the event it calls
    /// "Today" starts today, the one it calls "Tomorrow" tomorrow, the rest on the days after.
    void theOperationsCalendarLiesAroundToday()
    {
        using namespace sample_languages_test;
        // The board's today is the sample's clock in Japan.
        const auto japanToday = [] { return kSampleJapanNow().date(); };
        // Read on both sides of the request, as in the groups board test, so that a run across
        // midnight in Japan does not fail.
        const QDate before = japanToday();
        m_server->state().insert(QStringLiteral("tv_boards/fixture"), u"operations"_s);
        // The query names the department board while the state set above selects "operations". The
        // checks below look for the operations data, so they also hold the server to letting the
        // state decide over the query.
        const QByteArray body = get(QStringLiteral("api/mobile/brisel/v1/tv_board_page.php"),
                                    u"key=department_tasks_tv"_s, u"en"_s);
        m_server->state().remove(QStringLiteral("tv_boards/fixture"));
        const QDate after = japanToday();
        const std::optional<kjson::Value> answer = kjson::parse(body);
        QVERIFY(answer && answer->is_object());
        const QString items = u"data/domains/10/items/"_s;
        // The calendar is reached by its position among the board's domains. Checking the id first
        // makes a reordered list fail here with a clear message, and not further down on dates
        // that belong to another domain.
        QCOMPARE(textAt(*answer, u"data/domains/10/id"_s), u"calendar"_s);
        // The first ten characters of the start are its date, in the form 2027-01-01; a time
        // written after them is cut off. Text that is missing or malformed gives an invalid date,
        // which equals neither of the two days accepted below.
        const QDate first =
            QDate::fromString(textAt(*answer, items + u"0/start"_s).left(10), Qt::ISODate);
        QVERIFY2(first == before || first == after, qPrintable(first.toString(Qt::ISODate)));
        // From here on the days are counted from the first event's date and not from `before` or
        // `after`. The events must then be consistent with one another whichever side of midnight
        // the answer was made on.
        const std::pair<int, const char *> labelled[] = {{0, "Today"}, {1, "Tomorrow"}};
        for (const auto &[index, label] : labelled) {
            const QString at = items + QString::number(index);
            QCOMPARE(textAt(*answer, at + u"/day_label"_s), QString::fromLatin1(label));
            // The index doubles as the distance in days: event 0 starts on the first date and
            // event 1 on the day after.
            QCOMPARE(QDate::fromString(textAt(*answer, at + u"/start"_s).left(10), Qt::ISODate),
                     first.addDays(index));
        }
        // Events 2 to 5 carry no label, and each starts one day after the one before it, so the
        // last of them lies five days after the first. The empty label alone would also match an
        // event that does not exist; the start date compared next requires it to be there.
        for (int index = 2; index < 6; ++index) {
            const QString at = items + QString::number(index);
            QCOMPARE(textAt(*answer, at + u"/day_label"_s), QString());
            QCOMPARE(QDate::fromString(textAt(*answer, at + u"/start"_s).left(10), Qt::ISODate),
                     first.addDays(index));
        }
    }

    /// A search finds a record by the words the user reads in the asked language: the service
    /// tickets' page searches on the server (`total`); the goods receiving pages send each
    /// row's `search` text, which the screen looks through.
    void aSearchFindsWhatTheUserReads_data()
    {
        // `list` decides how a row is tested. When it is empty the words are sent to the server;
        // otherwise it is the path of the list whose rows are looked through here.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("words");
        // All three paths begin with "api/mobile/brisel/v1/", which is 21 characters long. The row
        // names below skip that many characters, so a path added here must begin the same way or
        // be at least that long.
        const char *service = "api/mobile/brisel/v1/service_provision_page.php";
        const char *receiving = "api/mobile/brisel/v1/stock_receiving_page.php";
        const char *receipts = "api/mobile/brisel/v1/receipts_page.php";
        // The same record is sought by its words in each language, such as "câmara fria", "冷蔵室"
        // and "cold room". The last row's list, "orders/0/items", goes one level deeper and looks
        // through the items of the first order.
        const std::tuple<const char *, const char *, const char *, const char *, const char *>
            rows[] = {
                {service, "status=all", "", "pt", "câmara fria"},
                {service, "status=all", "", "jp", "冷蔵室"},
                {service, "status=all", "", "en", "cold room"},
                {service, "status=all", "", "en", "Scale calibration"},
                {receiving, "", "rows", "pt", "parafuso sextavado"},
                {receiving, "", "rows", "jp", "六角ボルト"},
                {receiving, "", "rows", "en", "hex bolt"},
                {receiving, "", "rows", "en", "air compressor"},
                {receipts, "", "orders", "pt", "corte laser"},
                {receipts, "", "orders", "jp", "レーザー切断"},
                {receipts, "", "orders", "en", "laser cutting"},
                {receipts, "", "orders/0/items", "en", "bearing"},
            };
        // Adding 21 to the pointer leaves the file's name for the row title, for example
        // "receipts_page.php en bearing".
        for (const auto &[path, query, list, lang, words] : rows)
            QTest::addRow("%s %s %s", path + 21, lang, words)
                << QString::fromLatin1(path) << QString::fromLatin1(query)
                << QString::fromLatin1(list) << QString::fromLatin1(lang)
                << QString::fromUtf8(words);
    }

    // Has two ways to search, chosen by `list`. In both the words must be found at least once; how
    // many records match is not fixed, so sample data can grow without a change here.
    void aSearchFindsWhatTheUserReads()
    {
        using namespace sample_languages_test;
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, list);
        QFETCH(QString, lang);
        QFETCH(QString, words);
        if (list.isEmpty()) {
            // The words hold spaces and letters outside ASCII, so they are percent-encoded before
            // joining the query: "câmara fria" is sent as "c%C3%A2mara%20fria". A plain "&" in the
            // words would otherwise start a new parameter.
            const QString asked =
                query + u"&q="_s + QString::fromLatin1(QUrl::toPercentEncoding(words));
            const std::optional<kjson::Value> answer = kjson::parse(get(path, asked, lang));
            QVERIFY(answer && answer->is_object());
            const kjson::Value *total = answer->as_object().if_contains("total");
            // `total` must exist and be an integer before it is read as one. A count sent as text
            // or as a fraction fails here.
            QVERIFY(total && total->is_int64());
            QVERIFY2(total->as_int64() > 0, qPrintable(words));
            // The answer of a server-side search has no list to walk, so the row ends here.
            return;
        }
        const std::optional<kjson::Value> answer = kjson::parse(get(path, query, lang));
        QVERIFY(answer && answer->is_object());
        int found = 0;
        // The loop has no bound of its own. It asks for row 0, 1, 2 and so on until `textAt()`
        // returns nothing, which happens past the end of the list. A row with an empty or missing
        // `search` text ends it as well, and the rows behind it are then not looked at.
        for (int i = 0;; ++i) {
            const QString row = list + u'/' + QString::number(i);
            const QString code = textAt(*answer, row + u"/search"_s);
            if (code.isEmpty())
                break;
            // The words are lowered but the row's text is not, so this check holds the server to
            // sending `search` in lower case. Japanese words have no letter case and pass through
            // unchanged.
            found += code.contains(words.toLower()) ? 1 : 0;
        }
        QVERIFY2(found > 0, qPrintable(words));
    }

    /// The logistics product's private documents are drawn in the asked language: the staff
    /// record's PDF carries its title in it, and each picture is drawn anew per language.
    void aDrawnDocumentIsInTheAskedLanguage()
    {
        // Builds its own request because it also sets the Host header, which `get()` does not. It
        // does not look at the status: an error answer shows itself in the checks below, as a body
        // that is no PDF or that does not decode as a picture.
        const auto fetch = [this](const QString &query, const QString &lang) {
            QNetworkRequest request(QUrl(m_server->origin() +
                                         u"/api/mobile/brisel/v1/daskel_asset.php?"_s + query +
                                         u"&ui_lang="_s + lang));
            // The connection still goes to the address in `origin()`; this header changes only the
            // host name the server sees in the request.
            request.setRawHeader("Host", "core.brisel.test");
            request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
            return kReplyBody(m_http.get(request));
        };
        // The record's number is part of each title, so the document must be that of staff record
        // 1 as well as in the right language.
        const std::pair<const char *, QString> titles[] = {{"pt", u"Ficha do colaborador 1"_s},
                                                           {"jp", u"従業員票 1"_s},
                                                           {"en", u"Staff record 1"_s}};
        for (const auto &[lang, title] : titles) {
            const QByteArray pdf = fetch(u"kind=staff&id=1"_s, QString::fromLatin1(lang));
            QVERIFY2(pdf.startsWith("%PDF"), lang);
            // A PDF may store a text string as UTF-16 with the high byte first, marked by the
            // bytes FE FF at its start. The loop builds the title in that form: "F" adds 00 46 and
            // "従" adds 5F 93. This makes the title findable in the raw file without reading drawn
            // glyphs, which depend on fonts.
            QByteArray utf16("\xFE\xFF");
            for (const QChar c : title) {
                utf16 += char(c.unicode() >> 8);
                utf16 += char(c.unicode() & 0xFF);
            }
            // Either form of the title is accepted, the marked UTF-16 one or plain UTF-8, since a
            // file may carry it in one or the other.
            QVERIFY2(pdf.contains(utf16) || pdf.contains(title.toUtf8()), lang);
            // Goes through all three titles again and skips the one that was asked for, so the
            // document is also checked against the titles of the other two languages.
            for (const auto &[other, otherTitle] : titles) {
                if (otherTitle != title)
                    QVERIFY2(!pdf.contains(otherTitle.toUtf8()), other);
            }
        }
        // Pictures hold no text that could be searched, so they are compared with each other:
        // three languages must give three different files of equal size.
        for (const char *query :
             {"kind=receipt&id=2", "kind=license-front&id=3", "kind=license-back&id=3"}) {
            // The set keeps one copy of equal byte sequences. If two languages answered with the
            // same picture, it would end with fewer than three members.
            QSet<QByteArray> drawn;
            QSize size;
            for (const char *lang : {"pt", "jp", "en"}) {
                const QByteArray bytes =
                    fetch(QString::fromLatin1(query), QString::fromLatin1(lang));
                const QImage image = QImage::fromData(bytes);
                QVERIFY2(!image.isNull(), query);
                // `size` starts out invalid and counts as empty, so the first picture sets it
                // without being compared. Each later language must then match, which means that
                // changing the words must not change the dimensions.
                QVERIFY(size.isEmpty() || image.size() == size);
                size = image.size();
                drawn.insert(bytes);
            }
            // The message is the query, which tells which of the three pictures failed to differ.
            QVERIFY2(drawn.size() == 3, query);
        }
    }

    /// An event's run sheet is printed in the floor language and lists the phase's tasks.
    void anEventRunSheetListsItsTasksInTheFloorLanguage_data()
    {
        // The language is a byte array because it is sent as the value of a request header and not
        // in the address.
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // Digits read back from the drawn PDF depend on the font: lines without them are looked
        // for, and whether Japanese glyphs are drawn at all depends on the machine's fonts, so
        // only the other languages' words are looked for in Japanese.
        QTest::newRow("en") << QByteArray("en")
                            << QStringList{u"Event run sheet #"_s, u"Phase: Event days"_s,
                                           u"Welcome at the customer's plant"_s,
                                           u"Welding line demonstration"_s,
                                           u"[ ] Send the daily report to head office"_s}
                            << QStringList{u"Roteiro"_s, u"Recepção"_s, u"Fase"_s,
                                           u"Return the rental car"_s};
        // The number sign is the one piece looked for in Japanese; like the other rows' headings
        // it belongs to the sheet's title. It shows that text could be read from the page, and the
        // absent words show that neither the Portuguese nor the English text was used.
        QTest::newRow("jp") << QByteArray("jp") << QStringList{u"#"_s}
                            << QStringList{u"Roteiro"_s, u"Welcome"_s, u"Event run"_s};
        // The expected line with "[ ]" shows that tasks are printed as open check boxes, as in the
        // English row.
        QTest::newRow("pt") << QByteArray("pt")
                            << QStringList{u"Roteiro do evento #"_s,
                                           u"Recepção na fábrica do cliente"_s,
                                           u"[ ] Enviar relatório diário à matriz"_s}
                            << QStringList{u"Welcome"_s};
    }
    void anEventRunSheetListsItsTasksInTheFloorLanguage()
    {
        // The test reads the text back from the finished PDF, so it covers the drawing as well as
        // the choice of words.
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        // The address asks for the "show" phase, which the English sheet heads as "Event days".
        // The language is not in the address; it goes in a header below.
        QNetworkRequest request(QUrl(m_server->origin() +
                                     u"/api/mobile/v1/print_pdf.php?kind=event_runsheet&id=42"
                                     u"&phase=show"_s));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        request.setRawHeader("X-Dadi-Lang", lang);
        // Not const, because `QBuffer` takes a pointer to the array and reads from it without a
        // copy. The order of declaration matters too: the document is destroyed before the buffer
        // and the buffer before the bytes, so neither is left reading from something gone.
        QByteArray pdf = kReplyBody(m_http.get(request));
        QVERIFY(pdf.startsWith("%PDF"));
        QBuffer buffer(&pdf);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QPdfDocument document;
        document.load(&buffer);
        // Loading from a device may finish after `load()` has returned, so the test waits for the
        // document to be ready before asking for text. A damaged file ends in another status, and
        // the wait then fails.
        QVERIFY(kWaitFor([&] { return document.status() == QPdfDocument::Status::Ready; }));
        // Page numbers start at 0, so this is the text of the first page. Everything the rows look
        // for has to stand there.
        const QString text = document.getAllText(0).text();
        for (const QString &line : shown)
            QVERIFY2(text.contains(line), qPrintable(line + u" in "_s + text));
        // Both loops print the full extracted text with the missing or unwanted line, because the
        // way a PDF breaks its lines is hard to guess from the message alone.
        for (const QString &word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word + u" in "_s + text));
    }

    /// A DX quote and contract are printed in the floor language too.
    void aDxDocumentIsPrintedInTheFloorLanguage_data()
    {
        // One text that must be printed and one that must not are enough for each row; the
        // Portuguese and English quotes use the same pair with the roles exchanged.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("absent");
        QTest::newRow("quote en") << u"dx_quote"_s << QByteArray("en") << u"Valid for"_s
                                  << u"Validade"_s;
        QTest::newRow("contract en") << u"dx_contract"_s << QByteArray("en")
                                     << u"Signatures of the client"_s << u"Assinaturas"_s;
        QTest::newRow("quote pt") << u"dx_quote"_s << QByteArray("pt") << u"Validade"_s
                                  << u"Valid for"_s;
        // The contract number's prefix is in Latin letters, so it can be read back even where the
        // machine has no Japanese font.
        QTest::newRow("contract jp")
            << u"dx_contract"_s << QByteArray("jp") << u"CT-"_s << u"Assinaturas"_s;
    }
    void aDxDocumentIsPrintedInTheFloorLanguage()
    {
        // Follows the run sheet test step by step, with the kind of document taken from the row.
        QFETCH(QString, kind);
        QFETCH(QByteArray, lang);
        QFETCH(QString, shown);
        QFETCH(QString, absent);
        // Both kinds are asked with the same id, and `kind` decides whether it names a quote or a
        // contract.
        QNetworkRequest request(
            QUrl(m_server->origin() + u"/api/mobile/v1/print_pdf.php?kind="_s + kind + u"&id=7"_s));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        request.setRawHeader("X-Dadi-Lang", lang);
        // The bytes have to outlive the buffer and the document that read from them, so the three
        // are declared in this order here too.
        QByteArray pdf = kReplyBody(m_http.get(request));
        QVERIFY(pdf.startsWith("%PDF"));
        QBuffer buffer(&pdf);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QPdfDocument document;
        document.load(&buffer);
        // Text asked for before the document is ready could be empty. The check for the absent
        // word would then pass without having read anything.
        QVERIFY(kWaitFor([&] { return document.status() == QPdfDocument::Status::Ready; }));
        const QString text = document.getAllText(0).text();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY2(!text.contains(absent), qPrintable(text));
    }

    // Each refusal is asked in three languages. The columns carry the whole request as well as the
    // expected status, so one test function serves both GET and POST.
    void aRefusalSpeaksTheAskedLanguage_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // Local to this function, since no other test uses this form of row. The three texts are
        // turned into one test row each by the loop below.
        struct Row {
            const char *name;
            // The test compares this with "POST" and sends a GET for anything else, so another
            // method would need a branch of its own there.
            const char *method;
            const char *path;
            const char *query;
            // Sent with a POST; the GET rows leave it empty and the test does not use it for them.
            // The comment row sends a single space as its text, which the server must refuse as
            // empty with status 422.
            const char *body;
            int status;
            // The member of the error answer to read. One work order row reads "error" in place of
            // "message" and expects "not_found" in all three languages, which keeps that code from
            // being translated along with the message.
            const char *member;
            const char *pt;
            const char *jp;
            const char *en;
        };
        // Refusals written in Portuguese and in English, each put in the asked language; the
        // code word beside the message stays.
        const Row rows[] = {
            {"unknown work order", "GET", "api/mobile/brisel/v1/tickets.php", "id=999999", "", 404,
             "message", "Não encontrado", "見つかりません", "Not found"},
            {"unknown work order's code", "GET", "api/mobile/brisel/v1/tickets.php", "id=999999",
             "", 404, "error", "not_found", "not_found", "not_found"},
            {"empty comment", "POST", "api/mobile/ticket_comment.php", "",
             R"({"ticket_id":42,"body":" "})", 422, "message", "Comentário vazio",
             "コメントが空です", "Empty comment"},
            {"unknown request", "GET", "api/mobile/brisel/v1/attendance_request_view.php",
             "kind=overtime&id=999999", "", 404, "message", "Pedido não encontrado.",
             "申請が見つかりません。", "Request not found."},
            {"unknown event to edit", "GET", "api/mobile/v1/dadi_events.php", "id=999&edit=1", "",
             404, "message", "Evento não encontrado.", "イベントが見つかりません。",
             "Event not found."},
        };
        // The method and the body are wrapped as byte arrays to fit their columns. The plain C
        // strings stream into the `QString` columns as they are, since Qt Test converts them.
        for (const Row &row : rows) {
            const std::pair<const char *, const char *> langs[] = {
                {"pt", row.pt}, {"jp", row.jp}, {"en", row.en}};
            for (const auto &[lang, expected] : langs)
                QTest::addRow("%s, %s", row.name, lang)
                    << QByteArray(row.method) << row.path << row.query << QByteArray(row.body)
                    << row.status << row.member << lang << QString::fromUtf8(expected);
        }
    }

    // Checks the status first and then the text, so a request that is accepted by mistake is
    // reported as such and not as a wrong message.
    void aRefusalSpeaksTheAskedLanguage()
    {
        using namespace sample_languages_test;
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, member);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // An "&" is added only after a query that is not empty. The comment row has none, and its
        // address ends in "?ui_lang=pt".
        QNetworkRequest request(QUrl(m_server->origin() + "/" + path + "?" + query +
                                     (query.isEmpty() ? "" : "&") + "ui_lang=" + lang));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        // Set for every row; it describes the JSON body of the POST, and the GET rows send no
        // body.
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Zero until a status arrives, so a connection that fails cannot match the 404 or 422
        // expected by the rows.
        int answered = 0;
        // The body is read whatever the status is. `get()` would return nothing here, because it
        // keeps only the bodies of answers with status 200.
        const QByteArray answer = kReplyBody(
            method == "POST" ? m_http.post(request, body) : m_http.get(request), &answered);
        QCOMPARE(answered, status);
        const std::optional<kjson::Value> parsed = kjson::parse(answer);
        QVERIFY(parsed);
        QCOMPARE(textAt(*parsed, member), expected);
    }

    /// A language the workspace does not write answers in its own Portuguese.
    void anUnknownLanguageAnswersPortuguese()
    {
        using namespace sample_languages_test;
        // "xx" stands for a code that is none of pt, jp and en. `get()` gives a body only for
        // status 200, so the page must answer normally and not refuse the unknown language.
        const QByteArray body = get(QStringLiteral("api/mobile/brisel/v1/staff_page.php"),
                                    QStringLiteral("status=active"), QStringLiteral("xx"));
        const std::optional<kjson::Value> answer = kjson::parse(body);
        QVERIFY(answer);
        // The same Portuguese title that the "staff" entry of the page table expects, so both need
        // to change together when the page is renamed.
        QCOMPARE(textAt(*answer, QStringLiteral("title")), QStringLiteral("Colaboradores"));
    }
};

// Creates a GUI application before the tests run, which drawing text with fonts requires;
// `QTEST_GUILESS_MAIN` would create only a core application. The include after it brings in the
// meta-object code, needed because the class with `Q_OBJECT` is defined in a source file and not
// in a header.
QTEST_MAIN(TestSampleLanguages)
#include "tst_sample_languages.moc"
