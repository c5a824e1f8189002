// The receivables ledger:
//   GET  receivables_page.php  the ledger: Portuguese labels, four key figures (overdue,
//        received, due soon, open), the three filters with "all", 60 entries of both kinds
//        (receivables "r:<id>" and payables "p:<id>"; typed in by hand or imported from NF-e and
//        bank files; some with a service-order ticket and a document stage; settled imported
//        ones neither settleable nor editable; balances as numbers and as numeric texts), the
//        hero actions (new entry, bulk OCR, the web page in the browser, the invoice PDF),
//        the permissions settle, edit and reset, and `today`.
//   POST receivables_page.php  {"action":…} as JSON, or a multipart form for a settlement with
//        its receipt ("attachment"):
//        "settle" {id, record_kind, amount, event_date, notes, document_type}: lowers the
//             balance; more than the balance answers 422 {"message":"Saldo insuficiente"};
//        "delete" {id, record_kind}; "bulk_settle" {ids, event_date, notes}; "bulk_delete"
//             {ids}: over exactly five entries they carry out three and answer 409
//             {"partial":true,"message":…};
//        "reset_imported_receivables" {confirm_text}: "ZERAR" (trimmed, any case) brings the
//             imported entries back to their first state, anything else is 422.
//   Changes live as long as the server runs.
#include "receivables.h"

#include "multipart.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace receivables_sample {

const QString kStateKey = QStringLiteral("receivables.rows");

QJsonObject labels()
{
    return QJsonObject{
        {"tm_chart_btn_open", "Gráfico financeiro"},
        {"financial_receivable_settlement_action", "Registrar baixa"},
        {"financial_receivables_reset_action", "Zerar importados"},
        {"filter", "Filtros"},
        {"financial_receivables_recent_title", "Lançamentos recentes"},
        {"status", "Situação"},
        {"financial_table_source", "Origem"},
        {"type", "Tipo"},
        {"search", "Buscar"},
        {"financial_dashboard_search_placeholder", "Número, cliente, OS, categoria…"},
        {"clear_filters", "Limpar filtros"},
        {"financial_receivables_recent_hint",
         "Contas a receber e a pagar da empresa. Toque num lançamento para ver os detalhes."},
        {"finance_bulk_select_all", "Selecionar página"},
        {"finance_bulk_selected", "%d selecionado(s)"},
        {"finance_bulk_deselect_all", "Limpar seleção"},
        {"finance_bulk_settle", "Baixar selecionados"},
        {"finance_bulk_delete", "Excluir selecionados"},
        {"financial_invoice_number", "Documento"},
        {"clients", "Cliente / fornecedor"},
        {"demand", "Demanda"},
        {"due_date", "Vencimento"},
        {"financial_total", "Valor"},
        {"actions", "Ações"},
        {"no_results", "Nenhum lançamento encontrado com esses filtros."},
        {"financial_receivables_empty", "Ainda não há lançamentos."},
        {"finance_pg_showing", "Mostrando"},
        {"finance_pg_of", "de"},
        {"finance_pg_per_page", "Por página"},
        {"all", "Todos"},
        {"financial_doc_stage_title", "Etapa"},
        {"details", "Detalhes"},
        {"ai_record_button_title", "Assistente do registro"},
        {"financial_action_settle", "Dar baixa"},
        {"financial_edit_account_title", "Editar lançamento"},
        {"delete", "Excluir"},
        {"financial_receivables_reset_title", "Zerar lançamentos importados"},
        {"financial_modal_settle_title", "Registrar baixa"},
        {"financial_modal_delete_confirm_title", "Excluir lançamento"},
        {"financial_receivables_reset_help",
         "Todos os lançamentos importados voltam ao estado da importação. Os lançamentos manuais "
         "não mudam. Para confirmar, digite ZERAR."},
        {"financial_receivables_reset_confirm_label", "Digite ZERAR para confirmar"},
        {"financial_modal_delete_confirm_body",
         "Este lançamento e os seus anexos serão excluídos. Esta ação não pode ser desfeita."},
        {"finance_bulk_delete_confirm",
         "Excluir %d lançamento(s)? Esta ação não pode ser desfeita."},
        {"finance_bulk_settle_confirm",
         "Dar baixa no saldo total de %d lançamento(s) na data abaixo."},
        {"financial_dashboard_filter_open", "Em aberto"},
        {"financial_payable_settlement_partial_hint",
         "Para uma baixa parcial, informe um valor menor que o saldo."},
        {"financial_settlement_amount_label", "Valor da baixa"},
        {"financial_settlement_amount_required", "Informe um valor maior que zero."},
        {"financial_settlement_amount_exceeds_balance", "O valor passa do saldo em aberto."},
        {"financial_settlement_date_label", "Data da baixa (AAAA-MM-DD)"},
        {"financial_settlement_notes_label", "Observações"},
        {"financial_settlement_notes_placeholder", "Ex.: depósito no Banco Yucho"},
        {"financial_attachment_doc_type_label", "Tipo de documento"},
        {"financial_attachment_doc_type_receipt", "Recibo"},
        {"financial_attachment_doc_type_nohinsho", "Nota de entrega (nohinsho)"},
        {"financial_attachment_doc_type_seikyusho", "Fatura (seikyusho)"},
        {"financial_attachment_doc_type_other", "Outro"},
        {"financial_payable_attach_receipt", "Comprovante"},
        {"optional", "opcional"},
        {"qos_btn_choose_file", "Escolher arquivo"},
        {"financial_modal_settle_confirm_body",
         "A baixa fica registrada no histórico do lançamento."},
        {"cancel", "Cancelar"},
        {"confirm", "Confirmar"},
    };
}

struct Party {
    const char *name;
    const char *category;
};

const Party kClients[] = {
    {"Metalúrgica Hamada Ltda.", "Usinagem sob encomenda"},
    {"Toyoda Autopeças do Brasil", "Peças estampadas"},
    {"Construtora Okinawa", "Estruturas metálicas"},
    {"Padaria Sakura", "Manutenção de fornos"},
    {"Hospital Santa Cruz de Oizumi", "Manutenção predial"},
    {"Transportes Yamanaka", "Carrocerias"},
    {"Escola Internacional Gunma", "Mobiliário metálico"},
    {"Agropecuária Nakamura", "Silos e tanques"},
};

const Party kSuppliers[] = {
    {"Aços Kanto Comércio", "Matéria-prima"},
    {"Tokyo Gas Industrial", "Gases industriais"},
    {"Energia Gunma Denryoku", "Energia elétrica"},
    {"Ferramentaria Ueda", "Ferramentas"},
    {"Yamato Logística", "Frete"},
    {"Imobiliária Ota", "Aluguel do galpão"},
};

QString yen(double value)
{
    return QStringLiteral("¥") + QLocale(QLocale::English).toString(qint64(std::llround(value)));
}

QString shown(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// One entry as the ledger shows it, its texts worked out from its figures.
QJsonObject rowOf(int id, bool payable, const QString &source, double total, double balance,
                  const QDate &issued, const QDate &due, int ticket, const QString &stage)
{
    const QDate today = QDate::currentDate();
    const Party &party =
        payable ? kSuppliers[id % std::size(kSuppliers)] : kClients[id % std::size(kClients)];
    const QString kind = payable ? QStringLiteral("payable") : QStringLiteral("receivable");
    const QString key =
        (payable ? QStringLiteral("p:") : QStringLiteral("r:")) + QString::number(id);
    const QString title =
        payable ? QStringLiteral("NF-%1/%2").arg(4100 + id).arg(issued.year())
                : QStringLiteral("INV-%1/%2").arg(id, 4, 10, QLatin1Char('0')).arg(issued.year());
    const bool settled = balance <= 0.000001;
    const bool partial = !settled && balance < total;
    const qint64 days = today.daysTo(due);
    QString group;
    QJsonObject status;
    QString dueClass;
    QString dueHint;
    if (settled) {
        group = QStringLiteral("settled");
        status = {{"label", "Liquidado"}, {"class", "settled"}};
    } else if (days < 0) {
        group = QStringLiteral("overdue");
        status = {{"label", "Vencido"}, {"class", "overdue"}};
        dueClass = QStringLiteral("overdue");
        dueHint = QStringLiteral("%1 dia(s) em atraso").arg(-days);
    } else {
        group = partial ? QStringLiteral("partial") : QStringLiteral("open");
        status = partial ? QJsonObject{{"label", "Parcial"}, {"class", "warning"}}
                         : QJsonObject{{"label", "Em aberto"}, {"class", "billed"}};
        if (days <= 7) {
            dueClass = QStringLiteral("soon");
            dueHint = days == 0 ? QStringLiteral("vence hoje")
                                : QStringLiteral("vence em %1 dia(s)").arg(days);
        }
    }
    const QString sourceLabel = source == u"manual" ? QStringLiteral("Manual")
                                : source == u"nfe"  ? QStringLiteral("Importado NF-e")
                                                    : QStringLiteral("Importado banco");
    QJsonObject row{
        {"key", key},
        {"id", id},
        {"kind", kind},
        {"title", title},
        {"issue_date", shown(issued)},
        {"category", party.category},
        {"client", party.name},
        {"source", source},
        {"source_label", sourceLabel},
        {"due_date", shown(due)},
        {"due_class", dueClass},
        {"due_hint", dueHint},
        {"status", status},
        {"status_group", group},
        {"total", yen(total)},
        {"balance_label", partial ? QStringLiteral("Saldo: ") + yen(balance) : QString()},
        // Every third entry carries its balance as text, as the server's older lists do.
        {"balance",
         id % 3 == 0 ? QJsonValue(QString::number(balance, 'f', 2)) : QJsonValue(balance)},
        {"total_value", total},
        {"can_settle", !settled},
        {"can_edit", !settled || source == u"manual"},
        {"detail", QJsonObject{{"route", "receivable_detail"},
                               {"id", id},
                               {"args", QJsonObject{{"kind", kind}}}}},
        {"edit",
         source == u"manual"
             ? QJsonObject{{"route", "receivable_form"},
                           {"id", id},
                           {"args", QJsonObject{{"kind", kind}}}}
             : QJsonObject{{"route", "web"},
                           {"url",
                            QStringLiteral("/modules/financeiro/lancamento.php?id=%1").arg(id)}}},
        {"ai_type", payable ? "financial_payable" : "financial_receivable"},
        {"issued_iso", issued.toString(Qt::ISODate)},
        {"due_iso", due.toString(Qt::ISODate)},
        {"ticket_no", ticket},
        {"stage", stage},
    };
    QJsonObject ticketObject;
    if (ticket > 0)
        ticketObject = {
            {"label", QStringLiteral("OS #%1").arg(ticket)},
            {"hint", QStringLiteral("Ordem de serviço %1 — %2").arg(ticket).arg(party.category)},
            {"destination",
             QJsonObject{
                 {"route", "web"},
                 {"url", QStringLiteral("/modules/tickets/gyoumu/view.php?id=%1").arg(ticket)}}}};
    row["ticket"] = ticketObject;
    QJsonObject workflow;
    if (!stage.isEmpty() && !settled) {
        const bool sent = stage == u"sent";
        workflow = {{"label", sent ? "Fatura enviada" : "Nohinsho conferido"},
                    {"class", sent ? "billed" : "success"},
                    {"hint", sent ? "Fatura enviada ao cliente por e-mail"
                                  : "Nota de entrega conferida pelo almoxarifado"}};
    }
    row["workflow"] = workflow;
    row["search"] = QStringList{title,
                                party.name,
                                party.category,
                                ticket > 0 ? QStringLiteral("OS #%1").arg(ticket) : QString(),
                                sourceLabel,
                                shown(due),
                                status.value("label").toString(),
                                yen(total)}
                        .join(u' ');
    return row;
}

QJsonArray initialRows()
{
    const QDate today = QDate::currentDate();
    QJsonArray rows;
    for (int id = 1; id <= 60; ++id) {
        const bool payable = id % 4 == 0;
        const QString source = id % 5 == 0   ? QStringLiteral("bank")
                               : id % 3 == 0 ? QStringLiteral("nfe")
                                             : QStringLiteral("manual");
        const double total = 48000.0 + double((id * 73129) % 1900) * 1000.0 + (id % 7) * 0.5;
        const int state = id % 6; // 0 settled, 1 partial, others open
        const double balance = state == 0 ? 0.0 : state == 1 ? std::round(total * 0.4) : total;
        const QDate issued = today.addDays(-((id * 11) % 95) - 5);
        const QDate due = issued.addDays(30 + (id % 3) * 15);
        const int ticket = id % 4 == 1 ? 1200 + id : 0;
        const QString stage = id % 5 == 2   ? QStringLiteral("sent")
                              : id % 7 == 3 ? QStringLiteral("checked")
                                            : QString();
        rows.append(rowOf(id, payable, source, total, balance, issued, due, ticket, stage));
    }
    return rows;
}

QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialRows();
}

void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// The row again after its balance changed.
QJsonObject rebuilt(const QJsonObject &row, double balance)
{
    return rowOf(row.value("id").toInt(), row.value("kind").toString() == u"payable",
                 row.value("source").toString(), row.value("total_value").toDouble(), balance,
                 QDate::fromString(row.value("issued_iso").toString(), Qt::ISODate),
                 QDate::fromString(row.value("due_iso").toString(), Qt::ISODate),
                 row.value("ticket_no").toInt(), row.value("stage").toString());
}

double balanceOf(const QJsonObject &row)
{
    const QJsonValue v = row.value("balance");
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

QJsonArray kpis(const QJsonArray &rows)
{
    const QDate today = QDate::currentDate();
    double overdue = 0, soon = 0, open = 0, received = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        if (row.value("kind").toString() != u"receivable")
            continue;
        const double balance = balanceOf(row);
        const QString group = row.value("status_group").toString();
        received += row.value("total_value").toDouble() - balance;
        open += balance;
        if (group == u"overdue")
            overdue += balance;
        const QDate due = QDate::fromString(row.value("due_iso").toString(), Qt::ISODate);
        if (group != u"overdue" && balance > 0 && today.daysTo(due) <= 7)
            soon += balance;
    }
    return QJsonArray{
        QJsonObject{{"label", "Vencido"}, {"value", yen(overdue)}, {"tone", "danger"}},
        QJsonObject{{"label", "Recebido"}, {"value", yen(received)}, {"tone", "success"}},
        QJsonObject{{"label", "Vence em 7 dias"}, {"value", yen(soon)}, {"tone", "warning"}},
        QJsonObject{{"label", "Em aberto"}, {"value", yen(open)}, {"tone", "open"}},
    };
}

QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QJsonArray out;
    for (const auto &[value, label] : list)
        out.append(QJsonObject{{"value", value}, {"label", label}});
    return out;
}

void page(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QJsonArray rows = rowsOf(server);
    QJsonObject out{
        {"title", "Contas a receber e a pagar"},
        {"kana", "うりかけきん・かいかけきん"},
        {"subtitle", "Faturas emitidas, contas a pagar e lançamentos importados da empresa"},
        {"kpis", kpis(rows)},
        {"filters",
         QJsonObject{
             {"status", options({{"all", "Todas"},
                                 {"open", "Em aberto"},
                                 {"overdue", "Vencidas"},
                                 {"partial", "Parciais"},
                                 {"settled", "Liquidadas"}})},
             {"source", options({{"all", "Todas"},
                                 {"manual", "Manual"},
                                 {"nfe", "Importado NF-e"},
                                 {"bank", "Importado banco"}})},
             {"kind",
              options({{"all", "Todos"}, {"receivable", "A receber"}, {"payable", "A pagar"}})},
         }},
        {"rows", rows},
        {"labels", labels()},
        {"permissions", QJsonObject{{"settle", true}, {"edit", true}, {"reset", true}}},
        {"hero_actions",
         QJsonArray{
             QJsonObject{{"label", "Novo lançamento"},
                         {"icon", "fas fa-plus"},
                         {"destination", QJsonObject{{"route", "receivable_form"}, {"id", 0}}}},
             QJsonObject{{"label", "Leitura em lote (OCR)"},
                         {"icon", "fas fa-wand-magic-sparkles"},
                         {"destination", QJsonObject{{"route", "bulk_ocr"}}}},
             QJsonObject{
                 {"label", "Abrir no navegador"},
                 {"icon", "fas fa-gauge"},
                 {"destination", QJsonObject{{"route", "browser"},
                                             {"url", "/modules/financeiro/contas_receber.php"}}}},
             QJsonObject{{"label", "Relatório em PDF"},
                         {"icon", "fas fa-file-pdf"},
                         {"op", "pdf"},
                         {"download", false}},
         }},
        {"today", QDate::currentDate().toString(Qt::ISODate)},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// The request's fields: a JSON body, or the text fields of a multipart form.
QJsonObject bodyOf(const KLocalHttpRequest &request, QString *attachment)
{
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        QJsonObject out;
        for (const KSamplePart &part : *parts) {
            if (part.file) {
                if (part.name == u"attachment" && attachment)
                    *attachment = part.fileName;
                continue;
            }
            out[part.name] = QString::fromUtf8(part.value);
        }
        return out;
    }
    return QJsonDocument::fromJson(request.body).object();
}

qsizetype find(const QJsonArray &rows, const QString &key)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].toObject().value("key").toString() == key)
            return i;
    }
    return -1;
}

QString keyOf(const QJsonObject &body)
{
    const QString kind = body.value("record_kind").toString();
    const QJsonValue id = body.value("id");
    const QString number = id.isString() ? id.toString() : QString::number(id.toInteger());
    return (kind == u"payable" ? QStringLiteral("p:") : QStringLiteral("r:")) + number;
}

void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    QString attachment;
    const QJsonObject body = bodyOf(exchange->request(), &attachment);
    const QString action = body.value("action").toString();
    QJsonArray rows = rowsOf(server);
    const auto answer = [&](int status, const QString &message, bool partial = false) {
        QJsonObject out{{"message", message}};
        if (status == 200)
            out["ok"] = true;
        if (partial)
            out["partial"] = true;
        kSampleJson(exchange, status, QJsonDocument(out).toJson(QJsonDocument::Compact));
    };

    if (action == u"settle") {
        const qsizetype at = find(rows, keyOf(body));
        if (at < 0) {
            answer(404, QStringLiteral("Lançamento não encontrado."));
            return;
        }
        const QJsonObject row = rows[at].toObject();
        const double balance = balanceOf(row);
        const double amount = body.value("amount").toString().toDouble();
        if (!row.value("can_settle").toBool()) {
            answer(409, QStringLiteral("Este lançamento já está liquidado."));
            return;
        }
        if (amount <= 0 || amount > balance + 0.00001) {
            answer(422, QStringLiteral("Saldo insuficiente"));
            return;
        }
        rows[at] = rebuilt(row, std::max(0.0, balance - amount));
        store(server, rows);
        answer(200, attachment.isEmpty()
                        ? QStringLiteral("Baixa registrada.")
                        : QStringLiteral("Baixa registrada com o comprovante %1.").arg(attachment));
        return;
    }
    if (action == u"delete") {
        const qsizetype at = find(rows, keyOf(body));
        if (at < 0 || !rows[at].toObject().value("can_edit").toBool()) {
            answer(409, QStringLiteral("Este lançamento não pode ser excluído."));
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        answer(200, QStringLiteral("Lançamento excluído."));
        return;
    }
    if (action == u"bulk_settle" || action == u"bulk_delete") {
        const QJsonArray ids = body.value("ids").toArray();
        const bool settle = action == u"bulk_settle";
        // Five entries at once: the server gets through three of them.
        const qsizetype limit = ids.size() == 5 ? 3 : ids.size();
        int done = 0;
        for (qsizetype i = 0; i < limit; ++i) {
            const qsizetype at = find(rows, ids[i].toString());
            if (at < 0)
                continue;
            const QJsonObject row = rows[at].toObject();
            if (settle && row.value("can_settle").toBool()) {
                rows[at] = rebuilt(row, 0);
                ++done;
            } else if (!settle && row.value("can_edit").toBool()) {
                rows.removeAt(at);
                ++done;
            }
        }
        store(server, rows);
        const QString verb = settle ? QStringLiteral("baixados") : QStringLiteral("excluídos");
        if (ids.size() == 5) {
            answer(409,
                   QStringLiteral("%1 de 5 lançamentos %2; os outros 2 estão bloqueados pelo "
                                  "fechamento do mês.")
                       .arg(done)
                       .arg(verb),
                   true);
            return;
        }
        answer(200, QStringLiteral("%1 lançamento(s) %2.").arg(done).arg(verb));
        return;
    }
    if (action == u"reset_imported_receivables") {
        if (body.value("confirm_text").toString().trimmed().toUpper() != u"ZERAR") {
            answer(422, QStringLiteral("Digite ZERAR para confirmar."));
            return;
        }
        const QJsonArray first = initialRows();
        QJsonArray out;
        for (const QJsonValue &v : first) {
            const QJsonObject row = v.toObject();
            if (row.value("source").toString() != u"manual") {
                out.append(row);
                continue;
            }
            const qsizetype at = find(rows, row.value("key").toString());
            if (at >= 0)
                out.append(rows[at]);
        }
        store(server, out);
        answer(200, QStringLiteral("Lançamentos importados restaurados."));
        return;
    }
    answer(400, QStringLiteral("Ação desconhecida."));
}

} // namespace receivables_sample

namespace {
const KSampleRoute kReceivablesPage("GET", "/api/mobile/brisel/v1/receivables_page.php",
                                    receivables_sample::page);
const KSampleRoute kReceivablesAct("POST", "/api/mobile/brisel/v1/receivables_page.php",
                                   receivables_sample::act);
} // namespace
