// The approvals of device enrolment:
//   GET  fleet_enroll_page.php[?focus=<id>]  the page: labels (pt, ja or en by ui_lang), the modes,
//   three pending
//        requests (42 "ABC123" with a duplicated machine id and a fleet host name, 43 offline with
//        16 GB, 44 "ZZZ999" without vendor and model) and four decided ones (approved, rejected,
//        installed with its fleet host name, expired), the web link. `can_decide` only in the core
//        workspace (absent on the acme host). The remaining time falls between loads.
//   POST {"action":"decide","id":…,"decision":"reject","reason":…}  moves the request to the
//        decided ones and answers the new `rows`;
//   POST {"action":"decide","id":…,"decision":"approve","check":…,"hostname":…,"mode":…,…}
//        approves it; "ZZZ999" is answered 409 {"error":"check_mismatch"}.
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fleet_enroll_sample {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kFleetEnrollPhrases[] = {
    {"Atualizar", "更新", "Refresh"},
    {"Você pode acompanhar os pedidos, mas só a TI aprova ou recusa.",
     "申請は確認できますが、承認・却下は IT のみ行えます。",
     "You can follow the requests, but only IT approves or refuses them."},
    {"Nenhum PC aguardando aprovação.", "承認待ちの PC はありません。", "No PC awaiting approval."},
    {"Decididos recentemente", "最近の処理", "Recently decided"},
    {"Este pedido já foi decidido ou expirou.", "この申請はすでに処理されたか期限切れです。",
     "This request was already decided or has expired."},
    {"CÓDIGO DE CONFERÊNCIA", "確認コード", "CHECK CODE"},
    {"Aguardando", "承認待ち", "Waiting"},
    {"Online", "オンライン", "Online"},
    {"Offline", "オフライン", "Offline"},
    {"expira em", "期限まで", "expires in"},
    {"Nome do PC", "PC 名", "PC name"},
    {"IP do pedido", "申請元 IP", "Request IP"},
    {"Nº de série", "シリアル番号", "Serial no."},
    {"Hardware", "ハードウェア", "Hardware"},
    {"Disco", "ディスク", "Disk"},
    {"⚠ UUID duplicado", "⚠ UUID の重複", "⚠ Duplicate UUID"},
    {"Já está na frota como", "すでに端末群に登録済み:", "Already in the fleet as"},
    {"(reinstalação?)", "(再インストール?)", "(reinstall?)"},
    {"Aprovar", "承認", "Approve"},
    {"Recusar", "却下", "Refuse"},
    {"Modo", "モード", "Mode"},
    {"Comercial", "業務", "Business"},
    {"Quiosque", "キオスク", "Kiosk"},
    {"Laboratório", "ラボ", "Lab"},
    {"Aprovado", "承認済み", "Approved"},
    {"Recusado", "却下", "Refused"},
    {"Instalado", "インストール済み", "Installed"},
    {"Expirado", "期限切れ", "Expired"},
    {"Recusar este PC?", "この PC を却下しますか?", "Refuse this PC?"},
    {"O pedido abaixo será recusado:", "以下の申請を却下します:",
     "The request below will be refused:"},
    {"Motivo (opcional)", "理由 (任意)", "Reason (optional)"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Pedido recusado.", "申請を却下しました。", "Request refused."},
    {"Sem conexão com o servidor.", "サーバーに接続できません。", "No connection to the server."},
    {"Não foi possível concluir", "完了できませんでした", "Could not finish"},
    {"O código de conferência não confere com o do PC.", "確認コードが PC のものと一致しません。",
     "The check code does not match the PC's."},
    {"Aprovar PC na frota", "PC を端末群に承認", "Approve PC into the fleet"},
    {"Conferi o código na tela do PC", "PC の画面でコードを確認しました",
     "I checked the code on the PC's screen"},
    {"Nome na frota", "端末群での名前", "Name in the fleet"},
    {"ex.: pc-fabrica-07", "例: pc-fabrica-07", "e.g. pc-fabrica-07"},
    {"Modo de uso", "利用モード", "Use mode"},
    {"Observação", "メモ", "Note"},
    {"Onde o PC vai ficar, quem usa…", "PC の設置場所、利用者…",
     "Where the PC will stand, who uses it…"},
    {"IP da impressora", "プリンターの IP", "Printer IP"},
    {"ex.: 192.168.0.50", "例: 192.168.0.50", "e.g. 192.168.0.50"},
    {"Marque a conferência do código antes de aprovar.",
     "承認の前にコード確認にチェックしてください。", "Tick the code check before approving."},
    {"PC aprovado. A instalação começa em instantes.",
     "PC を承認しました。まもなくインストールが始まります。",
     "PC approved. The installation starts shortly."},
    {"Balcão da expedição", "出荷カウンター", "Shipping counter"},
    {"Notebook pessoal", "個人のノート PC", "Personal laptop"},
    {"Aprovação de PCs", "PC の承認", "PC approval"},
    {"PCs que pediram para entrar na frota da empresa. Confira o código na tela do PC antes de "
     "aprovar.",
     "会社の端末群への参加を申請した PC です。承認の前に PC の画面でコードを確認してください。",
     "PCs that asked to join the company's fleet. Check the code on the PC's screen before "
     "approving."},
    {"Abrir na web", "Web で開く", "Open on the web"},
    {"Sem permissão", "権限がありません", "Not allowed"},
};

/// Answers `out` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &out)
{
    // The Portuguese texts in `out` are swapped for the language of the request, which is why the
    // exchange itself is passed in. Handlers call `kSampleJson` directly only for bare error
    // codes, which hold no text to translate.
    kSampleJson(exchange, status,
                QJsonDocument(
                    kSampleInLanguage(out, kSampleLangOf(exchange->request()), kFleetEnrollPhrases))
                    .toJson(QJsonDocument::Compact));
}

// Holds the whole request list as compact JSON bytes. The key names no workspace, so a decision
// made on one host also shows in the list read through the acme host.
const QString kStateKey = QStringLiteral("fleet_enroll.rows");
// Unix seconds at which the list was seeded. It is written together with the rows in `rowsOf` and
// never moved by `store`, so each stored `ttl` stays relative to this one moment.
const QString kStartKey = QStringLiteral("fleet_enroll.start");

// The values are the source texts for translation: apart from "h" and "por", each one stands word
// for word in the first column of `kFleetEnrollPhrases`. Rewording a label here therefore means
// changing the same entry there. `e_check_mismatch` carries the text for the error code that
// `decide` answers when an approval fails its check.
QJsonObject labels()
{
    return QJsonObject{
        {"app_refresh", "Atualizar"},
        {"app_read_only", "Você pode acompanhar os pedidos, mas só a TI aprova ou recusa."},
        {"app_empty", "Nenhum PC aguardando aprovação."},
        {"app_recent", "Decididos recentemente"},
        {"app_gone", "Este pedido já foi decidido ou expirou."},
        {"check", "CÓDIGO DE CONFERÊNCIA"},
        {"pending", "Aguardando"},
        {"live", "Online"},
        {"offline", "Offline"},
        {"expires", "expira em"},
        {"h", "h"},
        {"app_host", "Nome do PC"},
        {"seen_ip", "IP do pedido"},
        {"serial", "Nº de série"},
        {"er_hw", "Hardware"},
        {"disk", "Disco"},
        {"dup", "⚠ UUID duplicado"},
        {"already", "Já está na frota como"},
        {"reinstall", "(reinstalação?)"},
        {"approve", "Aprovar"},
        {"reject", "Recusar"},
        {"by", "por"},
        {"app_mode", "Modo"},
        {"mode_comercial", "Comercial"},
        {"mode_kiosk", "Quiosque"},
        {"mode_lab", "Laboratório"},
        {"approved", "Aprovado"},
        {"rejected", "Recusado"},
        {"installed", "Instalado"},
        {"app_reject_title", "Recusar este PC?"},
        {"r_confirm", "O pedido abaixo será recusado:"},
        {"r_reason", "Motivo (opcional)"},
        {"cancel", "Cancelar"},
        {"app_rejected_ok", "Pedido recusado."},
        {"net", "Sem conexão com o servidor."},
        {"err", "Não foi possível concluir"},
        {"e_check_mismatch", "O código de conferência não confere com o do PC."},
        {"m_title", "Aprovar PC na frota"},
        {"m_confirm", "Conferi o código na tela do PC"},
        {"m_name", "Nome na frota"},
        {"m_name_ph", "ex.: pc-fabrica-07"},
        {"m_mode", "Modo de uso"},
        {"m_note", "Observação"},
        {"m_note_ph", "Onde o PC vai ficar, quem usa…"},
        {"m_printer", "IP da impressora"},
        {"m_printer_ph", "ex.: 192.168.0.50"},
        {"m_need_confirm", "Marque a conferência do código antes de aprovar."},
        {"ok_approved", "PC aprovado. A instalação começa em instantes."},
    };
}

// The starting list, built once per server state. Pending requests come first and decided ones
// after them, and `decide` relies on that order when it looks for the place to insert. `ttl` is
// the number of seconds left at seeding time, and only pending rows have it.
QJsonArray initialRows()
{
    // Fills the complete hardware block used by requests 42 and 43. The other rows write their
    // block by hand because they leave fields out, and an absent key is a different case for the
    // client from an empty string.
    const auto info = [](const char *vendor, const char *model, const char *host, const char *ip,
                         const char *serial, const char *cpu, int cores, int ramMb,
                         const char *disk, int diskGb, const char *kind, const char *iso) {
        QJsonObject o{{"vendor", vendor},  {"model", model},    {"hostname", host},
                      {"ip", ip},          {"serial", serial},  {"cpu", cpu},
                      {"cores", cores},    {"ram_mb", ramMb},   {"disk_model", disk},
                      {"disk_gb", diskGb}, {"disk_kind", kind}, {"iso", iso}};
        return o;
    };
    // The rows differ on purpose in shape. Request 43 has an empty `ip` inside `info` but a filled
    // one on the row itself; request 44 has a null `cores` and gives `ram_mb` as the string
    // "16384" where the others use a number; request 36 has `want_hostname` "pc-07" and
    // `fleet_hostname` "PC-07", which differ in case. Making them uniform would lose those cases.
    return QJsonArray{
        QJsonObject{{"id", 42},
                    {"status", "pending"},
                    {"check", "ABC123"},
                    {"ip", "10.0.4.23"},
                    {"live", true},
                    {"ttl", 5400},
                    {"dup_uuid", true},
                    {"fleet_hostname", "pc-fabrica-07"},
                    {"created_at", "18/12 08:41"},
                    {"info", info("Lenovo", "ThinkCentre M70q", "DESKTOP-8K2F1QA", "10.0.4.23",
                                  "MJ0GK7QX", "Intel Core i5-12400T", 6, 8192, "Samsung PM9A1", 256,
                                  "NVMe", "brisel-frota-2026.11")}},
        QJsonObject{{"id", 43},
                    {"status", "pending"},
                    {"check", "K7M2QD"},
                    {"ip", "10.0.6.110"},
                    {"live", false},
                    {"ttl", 2580},
                    {"created_at", "18/12 09:05"},
                    {"info", info("Dell", "OptiPlex 7010", "DESKTOP-Q3LL0V2", "", "7ZP1XK3",
                                  "Intel Core i7-13700", 16, 16384, "Kioxia BG5", 512, "NVMe",
                                  "brisel-frota-2026.11")}},
        QJsonObject{{"id", 44},
                    {"status", "pending"},
                    {"check", "ZZZ999"},
                    {"ip", "10.0.9.14"},
                    {"live", true},
                    {"ttl", 840},
                    {"created_at", "18/12 09:32"},
                    {"info", QJsonObject{{"hostname", "localhost"},
                                         {"cpu", "AMD Ryzen 5 5600G"},
                                         {"cores", QJsonValue::Null},
                                         {"ram_mb", "16384"},
                                         {"iso", "brisel-frota-2026.10"}}}},
        QJsonObject{
            {"id", 39},
            {"status", "approved"},
            {"check", "P4X8NB"},
            {"ip", "10.0.4.31"},
            {"decided_by", "Ana Lima"},
            {"decided_at", "17/12 16:20"},
            {"want_hostname", "pc-expedicao-02"},
            {"want_mode", "comercial"},
            {"note", "Balcão da expedição"},
            {"info",
             QJsonObject{{"vendor", "HP"}, {"model", "ProDesk 400 G7"}, {"ip", "10.0.4.31"}}}},
        QJsonObject{{"id", 38},
                    {"status", "rejected"},
                    {"check", "T2V6LC"},
                    {"ip", "192.168.15.3"},
                    {"decided_by", "Ana Lima"},
                    {"decided_at", "17/12 11:02"},
                    {"note", "Notebook pessoal"},
                    {"info", QJsonObject{{"vendor", "Acer"}, {"model", "Aspire 5"}}}},
        QJsonObject{{"id", 36},
                    {"status", "approved"},
                    {"installed", true},
                    {"check", "H9R3WE"},
                    {"ip", "10.0.2.17"},
                    {"decided_by", "Bruno Sato"},
                    {"decided_at", "16/12 14:47"},
                    {"want_hostname", "pc-07"},
                    {"want_mode", "kiosk"},
                    {"fleet_hostname", "PC-07"},
                    {"info", QJsonObject{{"vendor", "Lenovo"},
                                         {"model", "ThinkCentre M75q"},
                                         {"ip", "10.0.2.17"}}}},
        QJsonObject{{"id", 35},
                    {"status", "expired"},
                    {"check", "N5B1YF"},
                    {"ip", "10.0.7.8"},
                    {"decided_at", ""},
                    {"created_at", "15/12 10:12"},
                    {"info", QJsonObject{{"vendor", "Positivo"}, {"model", "Master D610"}}}},
    };
}

// Gives the stored list and seeds it on first use, whether that first use is a page load or a
// decision. The `ttl` values are the original ones, not counted down; `shownRows` does that for
// answers.
QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    // Validity tells "never seeded" from "seeded", so the list is not reset by later calls and
    // decisions last as long as the server state does.
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    const QJsonArray rows = initialRows();
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
    // Has to be set along with the rows: without it `shownRows` would read a start of 0, get an
    // elapsed time of decades and show each pending request with 0 seconds left.
    server.state().insert(kStartKey, QDateTime::currentSecsSinceEpoch());
    return rows;
}

// Replaces the list but leaves the start time alone. Pass rows that come from `rowsOf`, not from
// `shownRows`: storing counted-down values would subtract the elapsed time a second time on the
// next load.
void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

/// The rows as shown now: pending requests' remaining time counted down since the first load.
QJsonArray shownRows(KSampleServer &server)
{
    // Comes before the start time is read, because on the first call this is what writes it.
    QJsonArray rows = rowsOf(server);
    const qint64 elapsed =
        QDateTime::currentSecsSinceEpoch() - server.state().value(kStartKey).toLongLong();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        // Decided rows pass through untouched.
        if (row.value("status").toString() == QLatin1String("pending") && row.contains("ttl")) {
            // Computed afresh from the stored value on each load, so repeated loads don't add up.
            // With 60 seconds elapsed, request 42 goes from 5400 to 5340; request 44 starts at 840
            // and reaches 0 after 14 minutes, then stays there. The status is not changed at 0, so
            // such a request is still listed as pending and can still be decided.
            row["ttl"] = std::max<qint64>(0, row.value("ttl").toInteger() - elapsed);
            // `toObject()` gave a copy, so the changed row must be written back into the array.
            rows[i] = row;
        }
    }
    return rows;
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // Every host other than the acme one counts as the core workspace. `decide` tests the same
    // host name, so the two checks must change together, or the page would offer buttons that the
    // POST refuses.
    const bool core = exchange->request().host() != QLatin1String("acme.brisel.test");
    QJsonObject out{
        {"title", "Aprovação de PCs"},
        {"sub", "PCs que pediram para entrar na frota da empresa. Confira o código na tela do PC "
                "antes de aprovar."},
        {"labels", labels()},
        {"rows", shownRows(server)},
        {"modes", QJsonArray{QJsonObject{{"value", "comercial"}, {"label", "Comercial"}},
                             QJsonObject{{"value", "kiosk"}, {"label", "Quiosque"}},
                             QJsonObject{{"value", "lab"}, {"label", "Laboratório"}}}},
        {"web",
         QJsonObject{{"url", "/modules/settings/fleet_enroll.php"}, {"label", "Abrir na web"}}},
    };
    // On the acme host the key is left out rather than sent as false.
    if (core)
        out["can_decide"] = true;
    answerIn(exchange, 200, out);
}

// The checks run in a fixed order: action (400), workspace (403), request still pending (409),
// check code (409). Nothing is stored until all of them pass, so a refused call leaves the list as
// it was.
void decide(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not a JSON object becomes an empty object here, and so ends in the
    // `unknown_action` answer below.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    if (body.value("action").toString() != QLatin1String("decide")) {
        kSampleJson(exchange, 400, R"({"error":"unknown_action"})");
        return;
    }
    // Stands before `rowsOf`, so a call without permission neither seeds the list nor starts the
    // countdown.
    if (exchange->request().host() == QLatin1String("acme.brisel.test")) {
        answerIn(exchange, 403, {{"message", "Sem permissão"}, {"reason", "forbidden"}});
        return;
    }
    QJsonArray rows = rowsOf(server);
    // A missing id, or one sent as a string such as "42", reads as 0. No row has that id, so the
    // answer is `not_pending`.
    const qint64 id = body.value("id").toInteger();
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].toObject().value("id").toInteger() == id)
            at = i;
    }
    // An unknown id and an already decided request get the same answer. Sending the same decision
    // twice therefore succeeds once and gives 409 the second time.
    if (at < 0 || rows[at].toObject().value("status").toString() != QLatin1String("pending")) {
        kSampleJson(exchange, 409, R"({"error":"not_pending"})");
        return;
    }
    QJsonObject row = rows[at].toObject();
    // Only the exact word "approve" approves; any other value takes the refusal branch.
    const bool approve = body.value("decision").toString() == QLatin1String("approve");
    // The code is compared only for approvals, so a refusal needs none. The comparison is exact:
    // "abc123" does not match "ABC123", and a missing code reads as an empty string and fails.
    // Request 44 answers the mismatch even when its own code is sent, which gives the client a
    // steady way to reach that error, but it can still be refused.
    if (approve && (row.value("check").toString() == QLatin1String("ZZZ999") ||
                    body.value("check").toString() != row.value("check").toString())) {
        kSampleJson(exchange, 409, R"({"error":"check_mismatch"})");
        return;
    }
    row["status"] = approve ? "approved" : "rejected";
    row["decided_by"] = "Ana Lima";
    // Same day/month and hour:minute form as the dates in the seeded rows.
    row["decided_at"] = kSampleJapanNow().toString("dd/MM HH:mm");
    // The countdown and the online state belong to waiting requests; the seeded decided rows have
    // neither key.
    row.remove("ttl");
    row.remove("live");
    if (approve) {
        row["want_hostname"] = body.value("hostname").toString();
        row["want_mode"] = body.value("mode").toString();
        row["note"] = body.value("note").toString();
    } else {
        row["note"] = body.value("reason").toString();
    }
    // Decided requests follow the pending ones, newest first.
    rows.removeAt(at);
    // Counted after the removal, since that shifts the later rows down by one. Refusing 43 leaves
    // 42, 44, 39, 38, 36, 35; the count stops at 2 and the result is 42, 44, 43, 39, 38, 36, 35.
    // With no pending request left it stays 0 and the row goes to the front.
    qsizetype firstDone = 0;
    while (firstDone < rows.size() &&
           rows[firstDone].toObject().value("status").toString() == QLatin1String("pending"))
        ++firstDone;
    rows.insert(firstDone, row);
    // Must come before the answer is built, because `shownRows` reads the list from the server
    // state again and would otherwise return the request as still pending.
    store(server, rows);
    QJsonObject out{{"ok", true}};
    // An approval answers only `ok`, so a client sees the moved request when it next loads the
    // page.
    if (!approve)
        out["rows"] = shownRows(server);
    answerIn(exchange, 200, out);
}

} // namespace fleet_enroll_sample

namespace {
const KSampleRoute kFleetEnrollPage("GET", "/api/mobile/brisel/v1/fleet_enroll_page.php",
                                    fleet_enroll_sample::page);
// Shares its path with the page route above; the HTTP method alone decides between `page` and
// `decide`.
const KSampleRoute kFleetEnrollDecide("POST", "/api/mobile/brisel/v1/fleet_enroll_page.php",
                                      fleet_enroll_sample::decide);
} // namespace
