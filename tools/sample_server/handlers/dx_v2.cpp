// The DX operations dashboard's snapshot: the automated work queue of the sample company on a
// busy working day around the moment of the request.
//   GET /api/mobile/brisel/v1/dx_v2_page.php?parte=snapshot[&t=1]
//       every top-level key of a snapshot: tasks in all five waiting and running states, recent
//       results, the day's figures and hourly series, the report resolver with reports in work
//       and waiting, six engines (one of a hosted provider named as a domain, one exhausted,
//       one switched off), five machines ("velia" among them; one with 18 of its 20 agent
//       slots in use, one running a build, one offline, one borrowed and idle that sends no
//       reading), scheduled jobs (one failing, one running), five accounts (one in turn, one
//       out of quota, one simulated, the owner's) with their trends and the Codex quota, the
//       forecast, two pools whose active account is exhausted, ten models, probes up, down and
//       disabled, and the assistant's slots; with t=1 the text table in pt, jp, en or tl (by
//       ui_lang; other languages get English)
//   GET …?parte=task&name=…  the record of a task (running, waiting or recent) and its log of
//       12 to 40 lines ("plan", "tool", "build", "note"); an unknown name gives 404
//   The workspace acme.brisel.test has no DX grant: 403 {"reason":"dx_grant_missing"}.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sampledx {

// Writes the body without whitespace and hands it to kSampleJson with the status. The page handler
// sends its successes and its errors through here, so they share one form; the exception is a
// request that kSampleAuthorized turns down, which never reaches this function.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Reduces ui_lang to one of four exact codes, which textsFor and the pick lambdas then compare
// literally. The match is case-sensitive and takes no region, so "PT" and "pt-BR" both end as
// "en".
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    // Japanese is asked for as "jp", not with the ISO code "ja"; a request with "ja" falls through
    // to English.
    if (lang == u"jp" || lang == u"pt" || lang == u"tl")
        return lang;
    return QStringLiteral("en");
}

// One row of the text table: a key and its UTF-8 text in four languages. The rows in kTexts are
// filled by position, and all five fields have the same type, so two swapped columns compile
// without a word and show up as the wrong language. Marks such as {t} and {n} are part of the text
// and are sent unfilled.
struct Text {
    const char *key;
    const char *pt;
    const char *jp;
    const char *en;
    const char *tl;
};

// The dashboard's words as the server writes them.
constexpr Text kTexts[] = {
    {"title", "DX v2 · Central de operações", "DX v2 · オペレーション・センター",
     "DX v2 · Operations center", "DX v2 · Sentro ng operasyon"},
    {"subtitle", "Fila, motores, máquinas e cotas ao vivo",
     "キュー・エンジン・マシン・クォータをリアルタイムで",
     "Queue, engines, machines and quotas, live", "Pila, engine, makina at quota — live"},
    {"readonly", "só leitura", "閲覧専用", "read-only", "read-only"},
    {"loading", "carregando…", "読み込み中…", "loading…", "naglo-load…"},
    {"live", "AO VIVO", "ライブ", "LIVE", "LIVE"},
    {"offline", "sem conexão — tentando de novo", "接続できません — 再試行中", "offline — retrying",
     "walang koneksyon — sinusubukang muli"},
    {"updated_ago", "atualizado há {t}", "{t}前に更新", "updated {t} ago",
     "na-update {t} na ang nakalipas"},
    {"foot", "Brisel DX · dados do servidor", "Brisel DX · サーバーデータ",
     "Brisel DX · server data", "Brisel DX · data ng server"},
    {"office", "Office (formato game)", "Office（ゲーム表示）", "Office (game view)",
     "Office (game view)"},
    {"u_s", "{n} s", "{n}秒", "{n} s", "{n} s"},
    {"u_m", "{n} min", "{n}分", "{n} min", "{n} min"},
    {"u_h", "{n} h", "{n}時間", "{n} h", "{n} h"},
    {"u_hm", "{h} h {m} min", "{h}時間{m}分", "{h} h {m} min", "{h} h {m} min"},
    {"u_d", "{n} dias", "{n}日", "{n} days", "{n} araw"},
    {"just_now", "agora mesmo", "たった今", "just now", "ngayon lang"},
    {"ago_t", "há {t}", "{t}前", "{t} ago", "{t} na ang nakalipas"},
    {"in_t", "em {t}", "{t}後", "in {t}", "sa loob ng {t}"},
    {"f_src_people", "Pessoas", "メンバー", "People", "Mga tao"},
    {"f_src_reports", "Relatos", "報告", "Reports", "Mga ulat"},
    {"f_src_session", "Sessão", "セッション", "Session", "Session"},
    {"f_queue", "Fila", "キュー", "Queue", "Pila"},
    {"f_waiting", "aguardando", "待機中", "waiting", "naghihintay"},
    {"f_running", "Em execução", "実行中", "Running", "Tumatakbo"},
    {"f_done", "Concluídas", "完了", "Done", "Tapos"},
    {"f_failed", "Falhas", "失敗", "Failed", "Nabigo"},
    {"f_unknown", "Sem conta", "アカウント不明", "No account", "Walang account"},
    {"a_in_turn", "na vez", "担当中", "in turn", "nakatoka"},
    {"a_out", "esgotada", "上限", "out", "ubos"},
    {"a_free", "livre", "空き", "free", "bakante"},
    {"acc_company", "Conta da empresa {n}", "会社アカウント {n}", "Company account {n}",
     "Account ng kumpanya {n}"},
    {"mc_running_build", "build em andamento", "ビルド中", "build running", "may build"},
    {"mc_offline", "offline", "オフライン", "offline", "offline"},
    {"mc_nodata", "sem dados", "データなし", "no data", "walang data"},
    {"why_exhausted", "cota esgotada", "クォータ切れ", "quota used up", "ubos na ang quota"},
    {"st_running", "executando", "実行中", "running", "tumatakbo"},
    {"st_stale", "travada", "停滞", "stalled", "natigil"},
    {"st_queue", "na fila", "待ち", "queued", "nakapila"},
    {"st_quota", "aguardando cota", "クォータ待ち", "waiting for quota", "naghihintay ng quota"},
    {"st_paused", "pausada", "一時停止", "paused", "naka-pause"},
    {"st_done", "concluída", "完了", "done", "tapos"},
    {"st_failed", "falhou", "失敗", "failed", "nabigo"},
    {"role_build", "build", "ビルド", "build", "build"},
    {"role_agents", "agentes", "エージェント", "agents", "agents"},
    {"role_assistant", "assistente", "アシスタント", "assistant", "assistant"},
    {"s_flow", "Fluxo do dia", "本日のフロー", "Today's flow", "Daloy ngayong araw"},
    {"s_accounts", "Contas e cotas", "アカウントとクォータ", "Accounts and quotas",
     "Mga account at quota"},
    {"s_now", "Agora", "現在", "Now", "Ngayon"},
    {"s_engines", "Motores", "エンジン", "Engines", "Mga engine"},
    {"s_machines", "Máquinas", "マシン", "Machines", "Mga makina"},
    {"s_resolver", "Resolvedor de relatos", "報告リゾルバー", "Report resolver",
     "Resolver ng ulat"},
    {"s_crons", "Rotinas agendadas", "定期ジョブ", "Scheduled jobs", "Mga naka-iskedyul na job"},
    {"d_started", "iniciadas", "開始", "started", "sinimulan"},
    {"d_done", "concluídas", "完了", "done", "tapos"},
    {"d_failed", "falhas", "失敗", "failed", "nabigo"},
    {"d_builds", "builds", "ビルド", "builds", "builds"},
    {"f_request", "Origem", "依頼元", "Origin", "Pinagmulan"},
    {"f_account", "Conta", "アカウント", "Account", "Account"},
    {"f_machine", "Máquina", "マシン", "Machine", "Makina"},
    {"f_result", "Resultado", "結果", "Result", "Resulta"},
    {"s_flow_sub", "da origem ao resultado", "依頼から結果まで", "from request to result",
     "mula hiling hanggang resulta"},
    {"f_hint", "toque num nó para ver o detalhe", "ノードをタップして詳細を表示",
     "tap a node for its detail", "i-tap ang node para sa detalye"},
    {"s_day", "Tarefas por hora", "時間別タスク", "Tasks by hour", "Mga gawain bawat oras"},
    {"s_queue", "Fila", "待ち行列", "Queue", "Pila"},
    {"empty_running", "Nenhuma tarefa em execução", "実行中のタスクはありません",
     "No task is running", "Walang tumatakbong gawain"},
    {"empty_queue", "Fila vazia", "待ちタスクはありません", "The queue is empty",
     "Walang nakapila"},
    {"t_eta", "previsto {t}", "完了予定 {t}", "due {t}", "inaasahan {t}"},
    {"r_slots", "sem vaga de agente", "エージェント枠待ち", "no agent slot free",
     "walang bakanteng agent slot"},
    {"r_machine", "aguardando máquina", "マシン待ち", "waiting for a machine",
     "naghihintay ng makina"},
    {"pool_office", "escritório", "オフィス", "office", "opisina"},
    {"pool_builds", "builds", "ビルド", "builds", "builds"},
    {"close", "Fechar", "閉じる", "Close", "Isara"},
    {"t_name", "Identificador", "識別子", "Identifier", "Identifier"},
    {"t_who", "Pedido por", "依頼者", "Requested by", "Hiniling ni"},
    {"t_account", "Conta", "アカウント", "Account", "Account"},
    {"t_model", "Modelo", "モデル", "Model", "Modelo"},
    {"t_machine", "Máquina", "マシン", "Machine", "Makina"},
    {"t_slot", "vaga", "枠", "slot", "slot"},
    {"t_started", "Início", "開始", "Started", "Sinimulan"},
    {"t_ended", "Fim", "終了", "Ended", "Natapos"},
    {"t_progress", "Progresso", "進捗", "Progress", "Progreso"},
    {"t_now", "Agora", "現在の作業", "Now", "Ngayon"},
    {"t_project", "Projeto", "プロジェクト", "Project", "Proyekto"},
    {"t_files", "{n} arquivos", "ファイル {n} 件", "{n} files", "{n} file"},
    {"t_reason", "Motivo da espera", "待機理由", "Waiting because", "Dahilan ng paghihintay"},
    {"t_pos", "posição {n}", "{n}番目", "position {n}", "posisyon {n}"},
    {"t_priority", "prioridade", "優先", "priority", "priyoridad"},
    {"t_log", "Registro", "ログ", "Log", "Log"},
    {"t_nolog", "Sem registro", "ログはありません", "No log", "Walang log"},
    // Machines.
    {"mc_borrowed", "emprestada", "借用中", "borrowed", "hiniram"},
    {"mc_agents", "Agentes", "エージェント", "Agents", "Mga agent"},
    {"mc_cpu", "CPU", "CPU", "CPU", "CPU"},
    {"mc_ram", "RAM", "メモリ", "RAM", "RAM"},
    {"mc_disk", "Disco", "ディスク", "Disk", "Disk"},
    {"mc_build", "Build", "ビルド", "Build", "Build"},
    {"mc_queue", "{n} na fila", "待ち {n}", "{n} queued", "{n} nakapila"},
    {"mc_emu", "Emuladores", "エミュレーター", "Emulators", "Mga emulator"},
    {"mc_blocked", "bloqueada: {r}", "ブロック: {r}", "blocked: {r}", "naka-block: {r}"},
    {"mc_seen", "visto {t}", "最終確認 {t}", "seen {t}", "huling nakita {t}"},
    {"mc_online", "online", "オンライン", "online", "online"},
    {"mc_sources", "Fontes", "データ元", "Sources", "Mga pinagmulan"},
    {"r_offline", "máquina offline", "マシンがオフライン", "machine offline", "offline ang makina"},
    {"r_disk", "disco cheio", "ディスク不足", "disk full", "puno ang disk"},
    // Engines.
    {"e_cascade", "Cascata", "カスケード", "Cascade", "Cascade"},
    {"e_essential", "essencial", "必須", "essential", "mahalaga"},
    {"e_exhausted", "esgotado · volta em {t}", "上限 · {t}後に復帰", "exhausted · back in {t}",
     "ubos · babalik sa {t}"},
    {"e_off", "desligado", "停止", "off", "naka-off"},
    {"e_models_today", "Modelos hoje", "本日のモデル", "Models today", "Mga modelo ngayon"},
    {"e_order", "posição {n} na cascata", "カスケード {n} 番目", "place {n} in the cascade",
     "ika-{n} sa cascade"},
    {"e_type", "Tipo", "種類", "Type", "Uri"},
    {"m_calls", "chamadas", "呼び出し", "calls", "tawag"},
    {"m_lat", "latência", "レイテンシ", "latency", "latency"},
    {"m_1h", "Chamadas na última hora", "直近1時間の呼び出し", "Calls in the last hour",
     "Tawag sa huling oras"},
    {"m_tokens_out", "Tokens gerados", "出力トークン", "Tokens out", "Tokens na nailabas"},
    {"m_routes", "Rotas", "ルート", "Routes", "Mga ruta"},
    {"m_last", "última chamada {t}", "最終呼び出し {t}", "last call {t}", "huling tawag {t}"},
    {"k_cost_note", "Custos por modelo ficam no relatório financeiro do DX.",
     "モデル別の費用はDXの財務レポートにあります。",
     "Costs per model are in the DX finance report.",
     "Nasa DX finance report ang gastos bawat modelo."},
    {"p_services", "Serviços", "サービス", "Services", "Mga serbisyo"},
    {"p_up", "ok", "正常", "up", "up"},
    {"p_down", "fora do ar", "停止中", "down", "down"},
    {"p_disabled", "desativado", "無効", "disabled", "naka-disable"},
    {"velia_slots", "VELIA: {t} vagas · {c} para chat", "VELIA: 枠 {t} · チャット用 {c}",
     "VELIA: {t} slots · {c} for chat", "VELIA: {t} slot · {c} para sa chat"},
    // Accounts and quotas.
    {"a_session", "Sessão", "セッション", "Session", "Session"},
    {"a_week", "Semana", "週", "Week", "Linggo"},
    {"a_sim", "simulada", "シミュレーション", "simulated", "simulated"},
    {"a_owner", "conta do proprietário", "オーナーのアカウント", "owner's account",
     "account ng may-ari"},
    {"a_nodata", "Sem dados de cota", "クォータのデータがありません", "No quota data",
     "Walang data ng quota"},
    {"a_full", "semana cheia", "週の上限に到達", "week full", "puno na ang linggo"},
    {"a_reset", "renova {t}", "{t}にリセット", "resets {t}", "magre-reset {t}"},
    {"a_collecting", "medindo o ritmo…", "ペースを計測中…", "measuring the pace…",
     "sinusukat ang bilis…"},
    {"a_rate", "{r} pts/h", "{r} pt/時", "{r} pts/h", "{r} pts/oras"},
    {"a_safe", "não enche antes de renovar", "リセットまで上限に達しません",
     "won't fill before the reset", "hindi mapupuno bago mag-reset"},
    {"a_eta_full", "enche ~ {t}", "満杯見込み ~ {t}", "full ~ {t}", "mapupuno ~ {t}"},
    {"a_big", "Tarefas grandes", "大きなタスク", "Big tasks", "Malalaking gawain"},
    {"a_read", "leitura {t}", "取得 {t}", "read {t}", "nabasa {t}"},
    {"resolver_on", "Resolvedor usa {n}", "リゾルバーは {n} を使用", "Resolver runs on {n}",
     "Gamit ng resolver ang {n}"},
    {"forecast", "Previsão Opus da semana: {p}% · {w}% da semana passou",
     "今週のOpus予測: {p}% · 週の{w}%経過", "Opus week forecast: {p}% · {w}% of the week gone",
     "Tantiya ng Opus ngayong linggo: {p}% · {w}% ng linggo ang lumipas"},
    // Key figures and the banner.
    {"k_running", "Rodando", "実行中", "Running", "Tumatakbo"},
    {"k_running_sub", "{q} na fila · {w} aguardando cota", "キュー {q} · クォータ待ち {w}",
     "{q} queued · {w} waiting for quota", "{q} nakapila · {w} naghihintay ng quota"},
    {"k_done", "Concluídas hoje", "本日完了", "Done today", "Tapos ngayon"},
    {"k_done_sub", "{f} falharam · sucesso {p}", "失敗 {f} · 成功率 {p}",
     "{f} failed · {p} success", "{f} pumalya · {p} tagumpay"},
    {"k_reports", "Relatos", "報告", "Reports", "Mga ulat"},
    {"k_reports_sub", "{q} na fila · {w} aguardando · {r} hoje",
     "キュー {q} · 未対応 {w} · 本日 {r}", "{q} queued · {w} awaiting · {r} today",
     "{q} nakapila · {w} naghihintay · {r} ngayon"},
    {"k_slots", "Vagas de agente", "エージェント枠", "Agent slots", "Mga agent slot"},
    {"k_slots_sub", "{p} livres · motor {m}", "空き {p} · エンジン {m}", "{p} free · engine {m}",
     "{p} bakante · engine {m}"},
    {"k_machines", "Máquinas", "マシン", "Machines", "Mga makina"},
    {"k_machines_sub", "{n} sem leitura", "未取得 {n} 台", "{n} without a reading",
     "{n} walang reading"},
    {"k_ai", "Uso de IA", "AI利用", "AI use", "Gamit ng AI"},
    {"k_ai_sub", "{n} tokens · ~US$ {c}", "{n} トークン · 約 {c} ドル", "{n} tokens · ~US$ {c}",
     "{n} token · ~US$ {c}"},
    {"k_crons", "Rotinas com falha", "失敗中のジョブ", "Failing jobs", "Mga pumapalyang job"},
    {"k_crons_sub", "{r} rodando · {t} no total", "実行中 {r} · 全 {t}", "{r} running · {t} in all",
     "{r} tumatakbo · {t} lahat"},
    {"k_freio", "Freio ligado: a fila não inicia novas tarefas",
     "ブレーキ作動中: キューは新しいタスクを開始しません",
     "Brake on: the queue starts no new tasks",
     "Naka-preno: walang bagong gawain na sisimulan ang pila"},
    {"stale_src", "Dados desatualizados: {s}", "データが古くなっています: {s}", "Stale data: {s}",
     "Luma na ang data: {s}"},
    {"src_quota", "cotas das contas", "アカウントのクォータ", "account quotas",
     "quota ng mga account"},
    {"src_machines", "leituras das máquinas", "マシンの計測値", "machine readings",
     "reading ng mga makina"},
    {"motor_contact", "Contact", "Contact", "Contact", "Contact"},
    // Report resolver.
    {"rv_now", "Resolvendo", "対応中", "Resolving", "Nireresolba"},
    {"rv_queue", "Na fila", "キュー", "Queued", "Nakapila"},
    {"rv_awaiting", "Aguardando", "未対応", "Awaiting", "Naghihintay"},
    {"rv_done_today", "Resolvidos hoje", "本日解決", "Resolved today", "Naresolba ngayon"},
    {"rv_routing", "Roteamento: {l} leves · {h} pesados · {m} movidos",
     "振り分け: 軽 {l} · 重 {h} · 移動 {m}", "Routing: {l} light · {h} heavy · {m} moved",
     "Routing: {l} magaan · {h} mabigat · {m} inilipat"},
    {"rv_avg", "média {t} por relato", "1件あたり平均 {t}", "{t} per report on average",
     "average na {t} bawat ulat"},
    {"rv_last", "Últimos resultados", "最近の結果", "Last results", "Mga huling resulta"},
    // Scheduled jobs.
    {"c_brisel", "Brisel", "Brisel", "Brisel", "Brisel"},
    {"c_ok_all", "tudo em ordem", "すべて正常", "all well", "maayos lahat"},
    {"c_failing", "com falha", "件失敗中", "failing", "pumapalya"},
    {"c_show_all", "Mostrar todas ({n})", "すべて表示 ({n})", "Show all ({n})",
     "Ipakita lahat ({n})"},
    {"c_show_less", "Mostrar menos", "表示を減らす", "Show less", "Ipakita nang mas kaunti"},
    {"c_host", "Servidor", "サーバー", "Host", "Host"},
    {"c_disabled", "desligada", "無効", "off", "naka-off"},
    {"c_running", "rodando", "実行中", "running", "tumatakbo"},
    {"c_noline", "sem status", "状態なし", "no status", "walang status"},
    {"c_no_hour", "sem horário", "時刻なし", "no time", "walang oras"},
    {"c_dur", "Duração {t}", "所要時間 {t}", "Duration {t}", "Tagal {t}"},
    {"c_runs", "Execuções {n}", "実行回数 {n}", "Runs {n}", "Mga takbo {n}"},
    {"c_errors", "Erros {n}", "エラー {n}", "Errors {n}", "Mga error {n}"},
    {"c_error", "Último erro", "最後のエラー", "Last error", "Huling error"},
    {"c_last", "Última execução {t}", "最終実行 {t}", "Last run {t}", "Huling takbo {t}"},
    // Details.
    {"t_state", "Estado", "状態", "State", "Estado"},
    {"t_step", "Etapa", "ステップ", "Step", "Hakbang"},
    {"rv_agent", "Agente", "エージェント", "Agent", "Agent"},
    {"open_report", "Abrir relato", "報告を開く", "Open report", "Buksan ang ulat"},
};

// Turns the chosen column of kTexts into an object of key and text. Rows are assigned by key, so
// if a key were entered twice the later row would silently replace the earlier one.
QJsonObject textsFor(const QString &lang)
{
    QJsonObject t;
    for (const Text &x : kTexts) {
        // The column is picked for each row with English as the last branch, so a language code
        // that is not handled here still gives a full table instead of empty texts.
        const char *text = lang == u"jp"   ? x.jp
                           : lang == u"pt" ? x.pt
                           : lang == u"tl" ? x.tl
                                           : x.en;
        // Keys are plain ASCII, which QLatin1String can wrap without decoding. The texts hold
        // accents and Japanese and must go through fromUtf8; read as Latin-1 they would turn into
        // garbage.
        t[QLatin1String(x.key)] = QString::fromUtf8(text);
    }
    return t;
}

// Builds the fields that the task records share and leaves out those without a value: "" for who,
// account or machine and 0 for a time mean "not sent". For dx-4825 only name, title, state and who
// remain. Callers add the fields that belong to one state, such as slot or reason, to the returned
// object.
QJsonObject task(const char *name, const QString &title, const char *state, const char *who,
                 const char *account, const char *machine, qint64 started, qint64 eta)
{
    QJsonObject o{{"name", name}, {"title", title}, {"state", state}};
    // The test reads the first character of the string, so "" skips the field but a null pointer
    // would crash. The same holds for account and machine below.
    if (*who)
        o["who"] = who;
    if (*account)
        o["account"] = account;
    if (*machine)
        o["machine"] = machine;
    // A waiting task passes 0 and gets no start. logOf depends on this: it reads a missing start
    // as "has not run yet".
    if (started > 0)
        o["started"] = started;
    // Only 0 or less drops the field. A due time that has already passed is still sent, as for
    // dx-4824, whose due time lies ten minutes before the request.
    if (eta > 0)
        o["eta_at"] = eta;
    return o;
}

// Keeps the values up to and including index upTo and writes 0 for the rest, so hours that have
// not come yet look empty while the array keeps its full length. With upTo 9, the "started" series
// gives 0, 0, 0, 0, 0, 0, 1, 3, 9, 12 and then fourteen zeros.
QJsonArray series(std::initializer_list<int> values, int upTo)
{
    QJsonArray out;
    int i = 0;
    for (const int v : values) {
        out.append(i <= upTo ? v : 0);
        ++i;
    }
    return out;
}

// Builds the whole page anew on each call. Nearly all times are offsets from now, so the scene has
// the same ages whenever it is asked for; what moves with the clock is the hour, which drives the
// day's counts and the series. The server is needed just for the AI usage figures. The result has
// no text table, which the route adds when asked.
QJsonObject snapshot(const KSampleServer &server, const QString &lang, qint64 now)
{
    // The server's day begins at midnight in Japan.
    const QDateTime jst = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).addSecs(9 * 3600);
    // The clock was shifted by nine hours, so its date is the Japanese date; midnight of that date
    // read as UTC, less nine hours, is the real epoch second at which the day began. At 01:00 UTC
    // on 2 January it is 10:00 in Japan, and day0 is 15:00 UTC on 1 January. A fixed offset is
    // enough because Japan has no daylight saving time.
    const qint64 day0 = QDateTime(jst.date(), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 9 * 3600;
    // Since now lies inside the day that starts at day0, the result is between 0 and 23 and can
    // index the 24 values of each hourly series. In the example above it is 10.
    const int hour = int((now - day0) / 3600);
    // Titles and step texts exist in three languages. A request in "tl" gets them in English, even
    // though its text table is in Tagalog.
    const auto pick = [&lang](const char *pt, const char *jp, const char *en) {
        return QString::fromUtf8(lang == u"jp" ? jp : lang == u"pt" ? pt : en);
    };

    // The list is in display order of the scene: three running tasks, then one each that is
    // stalled, two in the queue, one waiting for quota and one paused. Together they cover records
    // with and without each optional field.
    QJsonArray tasks;
    // The fullest record: it has both a progress text and a percentage, a slot, a pool, a project
    // and a file count. It started 21 minutes ago and is due in 9.
    QJsonObject t1 = task("dx-4821",
                          pick("Conferir pedidos de compra de dezembro", "12月の発注書を照合",
                               "Check December purchase orders"),
                          "running", "Ana Lima", "Contact", "m1", now - 1260, now + 540);
    t1["progress"] =
        pick("Lendo 38 de 52 pedidos", "52件中38件を確認中", "Reading 38 of 52 orders");
    // The percentage is written by hand and has to follow the progress text: 38 of 52 is 73 %. The
    // file count of 52 below belongs to the same figure.
    t1["progress_pct"] = 73;
    t1["slot"] = 2;
    t1["model"] = "claude-sonnet";
    t1["pool"] = "office";
    t1["project"] = "purchasing-2025";
    t1["files"] = 52;
    tasks.append(t1);
    // A running task with an empty account, so the record has no account field at all and a client
    // has to cope with work that belongs to no known account.
    QJsonObject t2 =
        task("dx-4822",
             pick("Gerar etiquetas da linha 2", "2号ラインのラベル生成", "Make line 2 labels"),
             "running", "Bruno Lima", "", "m2", now - 420, now + 900);
    t2["model"] = "gpt-5-codex";
    // This task tells its current step in "now" where dx-4821 uses "progress", and it has no
    // percentage. A reader of the record has to accept either field.
    t2["now"] = pick("Compilando o layout", "レイアウトをビルド中", "Building the layout");
    t2["slot"] = 1;
    tasks.append(t2);
    // The reverse of dx-4822: the account is known but nobody is named as the requester, and there
    // is a percentage without a progress text.
    QJsonObject t3 = task("dx-4823",
                          pick("Resumo das inspeções da semana", "今週の検査まとめ",
                               "Summary of this week's inspections"),
                          "running", "", "Tamsel", "m1", now - 180, now + 1200);
    t3["slot"] = 3;
    t3["model"] = "claude-opus";
    t3["progress_pct"] = 12;
    t3["project"] = "qualidade";
    tasks.append(t3);
    // A stalled task keeps its start and its overdue time: it began 90 minutes ago and was due 10
    // minutes ago. It runs on m3, the machine that is offline further down, so the two parts of
    // the page tell the same story.
    QJsonObject t4 = task(
        "dx-4824",
        pick("Atualizar custos do orçamento 771", "見積771の原価更新", "Update costs of quote 771"),
        "stale", "Carla Mendes", "openrouter.ai", "m3", now - 5400, now - 600);
    t4["now"] = pick("Sem resposta há 14 min", "14分間応答なし", "No answer for 14 min");
    tasks.append(t4);
    QJsonObject t5 = task(
        "dx-4825",
        pick("Traduzir manual da prensa", "プレス機マニュアルの翻訳", "Translate the press manual"),
        "queue", "Kenji Sato", "", "", 0, 0);
    // The reason is a code, not a sentence. With the prefix "r_" it is a key of kTexts, here
    // r_slots, so the wording follows the table's language.
    t5["reason"] = "slots";
    t5["queue_pos"] = 1;
    t5["priority"] = true;
    tasks.append(t5);
    QJsonObject t6 = task(
        "dx-4826",
        pick("Classificar e-mails de fornecedores", "仕入先メールの分類", "Sort supplier e-mails"),
        "queue", "", "", "", 0, 0);
    // This reason needs a second part: reason_arg names the machine waited for. It holds the
    // display name of m2 and not its id, so renaming that machine means changing both places.
    t6["reason"] = "machine";
    t6["reason_arg"] = "Mac mini build";
    t6["queue_pos"] = 2;
    tasks.append(t6);
    QJsonObject t7 =
        task("dx-4827",
             pick("Revisar desenhos do portão", "ゲート図面のレビュー", "Review the gate drawings"),
             "quota", "Maria Reyes", "Orlun", "", 0, 0);
    // This text stays Portuguese in every language, and it equals the "why" of an exhausted
    // account below. The task waits on Orlun, which is the account and the engine marked as
    // exhausted.
    t7["why"] = "cota esgotada";
    tasks.append(t7);
    QJsonObject t8 =
        task("dx-4828",
             pick("Conciliar extrato bancário", "銀行明細の照合", "Reconcile the bank statement"),
             "paused", "Paulo Lima", "Contact", "", 0, 0);
    // A paused task has an account but no start, no machine and no reason, so its record is the
    // shortest that still names both a person and an account.
    tasks.append(t8);

    QJsonArray recent;
    // Adds one finished task that ended "ago" seconds before the request after a run of 15
    // minutes. For dx-4815 with 600, the start is 1500 seconds ago and the end 600. The outcome is
    // sent twice, as state and as outcome, so a reader of either field gets the same answer. Calls
    // run from the newest result to the oldest, which sets the order of the list.
    const auto done = [&](const char *name, const QString &title, const char *outcome, qint64 ago) {
        QJsonObject o = task(name, title, outcome, "Ana Lima", "Contact", "m1", now - ago - 900, 0);
        o["outcome"] = outcome;
        o["ended"] = now - ago;
        recent.append(o);
    };
    done("dx-4815", pick("Relatório de horas extras", "残業レポート", "Overtime report"), "done",
         600);
    done("dx-4816",
         pick("Checklist de entrega 5512", "納品チェック5512", "Delivery checklist 5512"), "done",
         1500);
    done("dx-4817", pick("Importar notas fiscais", "請求書の取込", "Import invoices"), "failed",
         2400);
    done("dx-4818", pick("Agenda de manutenção", "保守スケジュール", "Maintenance schedule"),
         "done", 3900);

    // The count grows by four each hour so that it rises through the day: 3 just after midnight,
    // 43 at ten o'clock, 95 in the last hour.
    const int doneToday = std::max(3, hour * 4 + 3);
    // The yen cost of this day is converted below with kSampleAiFxRate and rounded to one decimal
    // by scaling with ten, so 12.34 is sent as 12.3.
    const KSampleAiUse aiToday = kSampleAiUseOn(server, kSampleCompanyToday(server));
    // Integer division adds one failure for every four hours, and the lower bound keeps at least
    // one: hours 0 to 7 give 1, hour 8 gives 2 and hour 23 gives 5.
    const int failedToday = std::max(1, hour / 4);
    // The day's figures agree with the panels: two reports in work and six queued, fifteen
    // jobs of which two fail and one runs, three machines online of four known (five in all).
    const QJsonObject kpis{
        {"running", 1},
        {"queue", 2},
        {"quota_wait", 1},
        {"done_today", doneToday},
        {"failed_today", failedToday},
        // The server sends the rate as a text.
        {"success_pct", "98"},
        {"reports_running", 2},
        {"reports_queue", 6},
        {"reports_awaiting", 9},
        {"reports_resolved_today", std::max(1, hour)},
        {"slots_used", 20},
        {"slots_total", 32},
        {"vagas_pct", 37.5},
        {"motor", "contact"},
        {"machines_online", 3},
        {"machines_known", 4},
        {"machines_total", 5},
        // Today's AI use, the AI usage page's day (sample_company.h).
        {"ai_calls_today", aiToday.calls},
        {"ai_tokens_today", aiToday.tokens},
        {"ai_cost_equiv_usd", std::round(double(aiToday.costYen) / kSampleAiFxRate * 10.0) / 10.0},
        {"crons_failing", 2},
        {"crons_running", 1},
        {"crons_total", 15},
        {"freio", false}};

    // The two reports in "now" differ on purpose of shape: this one has begun and carries its
    // agent and start time, while the next has neither and carries an estimate in seconds instead.
    const QJsonObject report1{
        {"id", 318},
        {"title", pick("Vazamento na prensa 3", "3号プレスの油漏れ", "Leak on press 3")},
        {"who", "Kenji Ito"},
        {"step", pick("Lendo as fotos", "写真を確認中", "Reading the photos")},
        {"agent", "VELIA"},
        {"started", now - 95}};
    const QJsonObject report2{
        {"id", 321},
        {"title", pick("Etiqueta da caixa 14", "14番箱のラベル", "Label of box 14")},
        {"who", "Ana Lima"},
        {"step", pick("Na fila do agente", "エージェント待ち", "Waiting for the agent")},
        {"eta_secs", 300}};
    // Builds one waiting report. A position of 0 means that it has no place yet, and the field is
    // then left out instead of being sent as 0; real places begin at 1.
    const auto queued = [&pick](int id, const char *pt, const char *jp, const char *en,
                                const char *who, int pos) {
        QJsonObject o{{"id", id}, {"title", pick(pt, jp, en)}, {"who", who}};
        if (pos > 0)
            o["pos"] = pos;
        return o;
    };
    // Builds one past result. The outcome is a QJsonValue and not a bool because the rows below
    // send it in different types: the text "1", the number 1, true and false. A client that
    // accepts booleans alone would misread two of them.
    const auto finished = [&pick](int id, const char *pt, const char *jp, const char *en,
                                  QJsonValue ok, const char *route, qint64 ended) {
        QJsonObject o{{"id", id}, {"title", pick(pt, jp, en)}, {"route", route}, {"ended", ended}};
        // An undefined outcome is how a caller says that there is none to report, as for the
        // report that was moved. The key is then absent, which is different from false.
        if (!ok.isUndefined())
            o["ok"] = ok;
        return o;
    };
    // Several numbers here are repeated in the key figures and must change together: two reports
    // in "now", six in "queue" and an awaiting_total of 9. Report 321 is missing from the queue's
    // run of ids because it is already in "now".
    const QJsonObject resolver{
        {"now", QJsonArray{report1, report2}},
        {"queue", QJsonArray{queued(319, "Ruído no compressor", "コンプレッサーの異音",
                                    "Noise in the compressor", "Erika Nakamura", 1),
                             queued(320, "Sensor da porta 2", "2番ドアのセンサー", "Door 2 sensor",
                                    "Diego Ito", 2),
                             queued(322, "Vazamento de ar na linha B", "Bラインのエア漏れ",
                                    "Air leak on line B", "Kenji Ito", 3),
                             queued(323, "Empilhadeira sem carga", "フォークリフトが充電されない",
                                    "Forklift does not charge", "Maria Reyes", 4),
                             queued(324, "Pedido duplicado no portal", "ポータルの注文重複",
                                    "Duplicate order on the portal", "Carla Mendes", 5),
                             // Just arrived: the resolver has not placed it yet.
                             queued(325, "Impressora do estoque", "倉庫のプリンター",
                                    "Stock room printer", "Ana Lima", 0)}},
        {"history",
         QJsonArray{finished(317, "Etiqueta ilegível", "ラベルが読めない", "Unreadable label",
                             QStringLiteral("1"), "light", now - 1800),
                    finished(316, "Porta do forno travando", "炉の扉が引っかかる",
                             "Oven door sticking", true, "heavy", now - 3900),
                    finished(315, "Foto sem descrição", "説明のない写真", "Photo without a caption",
                             false, "light", now - 5200),
                    finished(314, "Alarme falso no setor 3", "第3区画の誤報",
                             "False alarm in sector 3", QJsonValue(QJsonValue::Undefined), "moved",
                             now - 7400),
                    finished(313, "Torneira pingando", "蛇口の水漏れ", "Dripping tap", 1, "light",
                             now - 9100),
                    finished(312, "Cadeira quebrada", "壊れた椅子", "Broken chair", true, "light",
                             now - 11000),
                    finished(311, "Lâmpada do pátio", "中庭の照明", "Yard lamp", true, "light",
                             now - 13600)}},
        {"routing", QJsonObject{{"light", 9}, {"heavy", 3}, {"moved", 1}}},
        {"awaiting_total", 9},
        {"avg_secs", 412}};

    // Builds one engine. "order" is a sorting value with gaps and not a position: 10, 25, 30, 40,
    // 50 and 60 stand for the first to the sixth place. Being active, in turn and exhausted are
    // separate flags, so an engine can be switched on and still have nothing left.
    const auto engine = [](const char *id, const char *label, int order, const char *model,
                           bool inTurn, bool exhausted, bool active) {
        QJsonObject o{{"id", id},
                      {"label", label},
                      {"order", order},
                      {"model", model},
                      {"active", active},
                      {"in_turn", inTurn},
                      {"exhausted", exhausted},
                      {"essential", order == 10}};
        // Only an exhausted engine gets a cooldown, here 90 minutes; for the others the field is
        // absent and not 0.
        if (exhausted)
            o["cooldown_s"] = 5400;
        o["type"] = QStringLiteral("agent-cli");
        return o;
    };
    // Exactly one engine is in turn, and its id has to match "motor" in the key figures, which is
    // "contact". The engine with order 10 is also the one that the lambda marks as essential, so
    // giving another engine that order would move the mark.
    const QJsonArray engines{
        engine("contact", "Contact", 10, "claude-sonnet", true, false, true),
        engine("tamsel", "Tamsel", 25, "claude-opus", false, false, true),
        engine("orlun", "Orlun", 30, "claude-haiku", false, true, true),
        engine("codex", "Codex", 40, "gpt-5-codex", false, false, true),
        engine("openrouter", "openrouter.ai", 50, "qwen3-coder", false, false, true),
        engine("velia", "VELIA", 60, "velia-local", false, false, false)};

    // Holds just the identity of a machine. It sets no online state on purpose, so a machine to
    // which nobody adds one is sent without it, which is different from being offline.
    const auto machine = [](const char *id, const char *name, const char *role) {
        return QJsonObject{{"id", id}, {"name", name}, {"role", role}};
    };
    // The machine with a complete reading: age, load, memory, disk, agents and build slots are all
    // present. It is nearly full, with two of its twenty agent slots left.
    QJsonObject m1 = machine("m1", "Mac Studio 01", "agents");
    m1["online"] = true;
    m1["age_s"] = 4;
    // An empty "blocked" list says that nothing blocks the machine. Others leave the list out
    // altogether, and a client has to treat both the same way.
    m1["agents"] = QJsonObject{{"used", 18}, {"total", 20}, {"blocked", QJsonArray{}}};
    m1["sources"] = QJsonArray{"agent", "metrics"};
    m1["build"] = QJsonObject{{"used", 0}, {"total", 1}, {"queue", 0}};
    m1["cpu_pct"] = 48;
    m1["mem_used_pct"] = 61;
    m1["disk_free_gb"] = 412;
    m1["disk_free_pct"] = 41;
    QJsonObject m2 = machine("m2", "Mac mini build", "build");
    m2["online"] = true;
    m2["age_s"] = 7;
    m2["agents"] = QJsonObject{{"used", 1}, {"total", 4}};
    // One of two build slots is in use, by a build in its link step that began 340 seconds ago,
    // and one build waits. The "running" list holds an entry for the used slot, so the two have to
    // be kept in step.
    m2["build"] = QJsonObject{
        {"used", 1},
        {"total", 2},
        {"queue", 1},
        {"running", QJsonArray{QJsonObject{
                        {"name", "brisel-desktop"}, {"step", "link"}, {"started", now - 340}}}}};
    m2["emu"] = QJsonObject{{"used", 1}, {"total", 2}};
    m2["sources"] = QJsonArray{"agent", "runner"};
    m2["cpu_pct"] = 87;
    m2["mem_used_pct"] = 74;
    m2["disk_free_gb"] = 96;
    m2["disk_free_pct"] = 19;
    // The last reading of the offline machine is 62 minutes old. It is incomplete as well: there
    // is free disk space in GB but no percentage, and no memory figure, so each field has to be
    // checked on its own.
    QJsonObject m3 = machine("m3", "Linux runner", "agents");
    m3["online"] = false;
    m3["age_s"] = 3720;
    // The entry is a code like a task's reason: with "r_" in front it is the key r_offline in
    // kTexts. The four slots stay in the total although none can be used.
    m3["agents"] = QJsonObject{{"used", 0}, {"total", 4}, {"blocked", QJsonArray{"offline"}}};
    m3["cpu_pct"] = 0;
    m3["disk_free_gb"] = 18;
    // Online, but without an age, load, memory or disk reading, so being online does not promise
    // that there are figures to draw.
    QJsonObject velia = machine("velia", "VELIA", "assistant");
    velia["online"] = true;
    // The Japanese name is sent in every language next to the plain name; it does not go through
    // pick.
    velia["ja"] = QStringLiteral("アシスタント");
    velia["agents"] = QJsonObject{{"used", 1}, {"total", 2}};
    QJsonObject borrowed = machine("m5", "Notebook do Kenji", "agents");
    // The borrowed notebook sends no reading of its own: no `online` at all.
    borrowed["borrowed"] = true;
    borrowed["agents"] = QJsonObject{{"used", 0}, {"total", 2}};
    // A build total of 0 means that this machine has no build slots. Anyone who works out a share
    // of used slots has to test for it before dividing.
    borrowed["build"] = QJsonObject{{"used", 0}, {"total", 0}};
    // The agent slots add up to the key figures: 18, 1, 0, 1 and 0 used make 20, and totals of 20,
    // 4, 4, 2 and 2 make 32, which leaves 37.5 % free. Changing one machine's slots means changing
    // slots_used, slots_total and vagas_pct too. The machines online are m1, m2 and velia, and the
    // one without an online state is the difference between total and known.
    const QJsonArray machines{m1, m2, m3, velia, borrowed};

    // Fifteen jobs of the product: two failing, one running, one failing but switched off,
    // one switched off and healthy, ten well; and three of the host.
    const auto job = [now](const char *key, qint64 ago, int dur, int runs, int errors) {
        QJsonObject o{{"key", key},
                      {"enabled", true},
                      {"running", false},
                      {"started", now - ago},
                      {"finished", now - ago + dur},
                      {"dur_s", dur},
                      {"runs", runs},
                      {"errors", errors}};
        return o;
    };
    // A run in progress has no end and no duration yet. The zero duration given to job is only a
    // filler, and both fields are removed again so that the run does not look like one that ended
    // at once.
    QJsonObject quotaSync = job("quota_sync", 20, 0, 96, 1);
    quotaSync["running"] = true;
    quotaSync.remove("finished");
    quotaSync.remove("dur_s");
    // "failing" is a flag of its own and does not follow from the error count: ocr_batches and
    // thumbnails also have errors but are not failing. The errors here count past runs, 3 out of
    // 24.
    QJsonObject nfeImport = job("nfe_import", 2400, 60, 24, 3);
    nfeImport["failing"] = true;
    nfeImport["error"] = "SEFAZ timeout";
    QJsonObject bankStatements = job("bank_statements", 5400, 12, 12, 2);
    bankStatements["failing"] = true;
    bankStatements["error"] = "OFX: account 0042 refused (401)";
    // Failing and switched off at once. It is left out of crons_failing, which counts the two
    // enabled jobs that fail, so a client that counts by the flag alone would arrive at three.
    QJsonObject legacySync = job("legacy_erp_sync", 86400 * 3, 31, 410, 77);
    legacySync["enabled"] = false;
    legacySync["failing"] = true;
    legacySync["error"] = "connection refused";
    // Written out by hand and not with job, because this one has no last run to show: it has no
    // start, end or duration, and not even a "running" field.
    QJsonObject backupNight{
        {"key", "backup_night"}, {"enabled", false}, {"runs", 1}, {"errors", 0}};
    // The two lists have different shapes. The product's jobs carry runs and times, while the
    // host's carry a label and a ready status line with the moment it was read. crons_total counts
    // the fifteen of "brisel" alone. In the host list "at" is 0 when nothing could be read, which
    // must not be shown as a date.
    const QJsonObject crons{
        {"brisel",
         QJsonArray{job("mail_fetch", 240, 4, 288, 0), quotaSync, nfeImport,
                    job("report_digest", 3300, 18, 24, 0), job("ocr_batches", 900, 96, 70, 1),
                    bankStatements, job("calendar_reminders", 60, 1, 1440, 0),
                    job("stock_levels", 1500, 7, 96, 0), legacySync,
                    job("payroll_export", 43200, 44, 30, 0), job("dx_metrics", 120, 2, 1440, 0),
                    job("attendance_close", 21600, 9, 31, 0), backupNight,
                    job("thumbnails", 600, 23, 288, 2), job("search_index", 1800, 140, 48, 0)}},
        {"host", QJsonArray{QJsonObject{{"key", "certbot"},
                                        {"label", "certbot renew"},
                                        {"available", true},
                                        {"line", "ok · 61 days left"},
                                        {"at", now - 20000}},
                            QJsonObject{{"key", "logrotate"},
                                        {"label", "logrotate"},
                                        {"available", true},
                                        {"warn", true},
                                        {"line", "disk 81 %"},
                                        {"at", now - 9000}},
                            // The backup agent's log is not readable from the web server.
                            QJsonObject{{"key", "offsite_backup"},
                                        {"label", "offsite backup"},
                                        {"available", false},
                                        {"line", "rsync: permission denied"},
                                        {"at", 0}}}}};

    // Builds one account, with the owner recognised by index 0. big_ok is derived from w with an
    // exclusive limit: 58 gives true, while 80 or 100 gives false. An account that is not free
    // also gets a reason. All accounts share the same two reset times, three hours and three days
    // from now.
    const auto account = [now](int idx, const char *name, bool free, double s, double w) {
        QJsonObject o{{"idx", idx},
                      {"name", name},
                      {"free", free},
                      {"s", s},
                      {"w", w},
                      {"s_reset", now + 3 * 3600},
                      {"w_reset", now + 3 * 86400},
                      {"owner", idx == 0},
                      {"big_ok", w < 80}};
        if (!free)
            o["why"] = "cota esgotada";
        return o;
    };
    // The last account is marked as simulated after it is built, since the lambda has no parameter
    // for it. There is no "c4" in the trends below, so an account without a trend is a case that
    // clients meet.
    QJsonObject simulated = account(4, "Nova 2", true, 0, 9);
    simulated["sim"] = true;
    // Builds one trend. The two fill times are given as seconds from now, and 0 means that no such
    // time is expected, so the field is left out. For c0 the values 30 * 3600 and 2 * 3600 become
    // moments 30 and 2 hours ahead; c1 passes zeros and gets neither.
    const auto trend = [now](QJsonArray spark, double rate, qint64 etaIn, qint64 sEtaIn) {
        QJsonObject o{{"spark", spark}, {"s_rate_h", 3.5}};
        if (rate != 0)
            o["w_rate_h"] = rate;
        if (etaIn > 0)
            o["w_eta_full"] = now + etaIn;
        if (sEtaIn > 0)
            o["s_eta_full"] = now + sEtaIn;
        return o;
    };
    // Trends are tied to accounts by key: "c" and the account's idx, plus "codex". Each spark ends
    // at the figure shown for its account, such as 58 for c0 and w of Contact, 41 for c1 and
    // Tamsel, or 37 for codex and its pct, so the two have to be edited together.
    const QJsonObject quota{
        {"ts", now - 60},
        {"accounts",
         QJsonArray{account(0, "Contact", true, 34, 58), account(1, "Tamsel", true, 12, 41),
                    account(2, "Orlun", false, 100, 100), account(3, "company 7", true, 5, 22),
                    simulated}},
        {"codex",
         QJsonObject{{"ok", true}, {"pct", 37}, {"reset", now + 2 * 86400}, {"win_min", 300}}},
        {"trend", QJsonObject{{"c0", trend({40, 44, 47, 51, 55, 58}, 1.5, 30 * 3600, 2 * 3600)},
                              {"c1", trend({30, 33, 35, 38, 40, 41}, 0.8, 0, 0)},
                              {"c2", trend({78, 84, 90, 95, 99, 100}, 2.4, 0, 0)},
                              // Too little history to tell a pace yet.
                              {"c3", QJsonObject{{"spark", QJsonArray{20, 22}}}},
                              {"codex", trend({25, 28, 30, 33, 35, 37}, 0.6, 0, 0)}}}};
    // One link of a pool's chain. Being configured and being exhausted are separate: Bexor is not
    // exhausted and still cannot take over, because it was never set up.
    const auto member = [](const char *name, bool configured, bool exhausted) {
        return QJsonObject{{"name", name}, {"configured", configured}, {"exhausted", exhausted}};
    };
    // Both pools still point at Orlun, whose week ran out: the next reading fails them over.
    const QJsonArray pools{
        QJsonObject{
            {"key", "office"},
            {"active", "Orlun"},
            {"chain", QJsonArray{member("Orlun", true, true), member("Contact", true, false),
                                 member("Tamsel", true, false), member("Bexor", false, false)}}},
        QJsonObject{
            {"key", "builds"},
            {"active", "Orlun"},
            {"chain", QJsonArray{member("Orlun", true, true), member("company 7", true, false),
                                 member("Codex", true, false)}}}};
    // Derives the smaller figures from the calls so that they stay plausible together. With 1284
    // calls, the last hour has 142 by integer division, the tokens come to 937320 and the last
    // call was 124 seconds ago. Fewer than nine calls give 0 in the last hour, as for whisper-1.
    // The remainder by 300 keeps every last call between 40 and 339 seconds old.
    const auto model = [now](const char *name, const char *provider, int calls, QJsonValue lat,
                             QJsonArray routes) {
        return QJsonObject{{"model", name},    {"provider", provider},
                           {"calls", calls},   {"calls_1h", calls / 9},
                           {"lat_ms_1h", lat}, {"tokens_out", calls * 730},
                           {"routes", routes}, {"last_at", now - 40 - calls % 300}};
    };
    // Latency is a number in most rows and a text in the two of openrouter.ai, which is why the
    // lambda takes a QJsonValue. The rows are not sorted by calls: 57 stands before 204, and the
    // largest count comes last but one. A client that wants a ranking has to sort them itself.
    const QJsonArray models{
        model("claude-sonnet", "Anthropic", 1284, 2140, {"tasks", "reports"}),
        model("gpt-5-codex", "OpenAI", 312, 3380, {"builds"}),
        model("qwen3-coder", "openrouter.ai", 57, "1910", {"tasks"}),
        model("claude-opus", "Anthropic", 204, 4620, {"tasks"}),
        model("claude-haiku", "Anthropic", 96, 880, {"triage"}),
        model("gemini-2.5-pro", "Google", 41, 2950, {"reports"}),
        model("deepseek-v3", "openrouter.ai", 23, "2210", {"tasks"}),
        model("velia-local", "VELIA", 18, 640, {"chat"}),
        // The embedding model answers the most calls: every search and every report.
        model("text-embedding-3", "OpenAI", 2960, 120, {"search", "reports"}),
        model("whisper-1", "OpenAI", 7, 5300, {"voice"})};

    // Puts the parts together under their keys. The route depends on "tasks" and "recent", which
    // it searches by name for a single task. Among the probes, one that is down has no response
    // time and a disabled one has no "up" field either, so "enabled" has to be read first. Each
    // hourly series is cut at the same hour, which keeps their columns comparable.
    QJsonObject page{
        {"generated_at", now},
        {"build_ms", 38},
        {"tasks", tasks},
        {"recent", recent},
        {"kpis", kpis},
        {"resolver", resolver},
        {"resolver_account", "Contact"},
        {"engines", engines},
        {"machines", machines},
        {"crons", crons},
        {"quota", quota},
        {"forecast", QJsonObject{{"opus_proj", 88}, {"week_frac_pct", 43}}},
        {"pools", pools},
        {"models", models},
        {"probes",
         QJsonArray{
             QJsonObject{{"label", "Anthropic"}, {"enabled", true}, {"up", true}, {"ms", 182}},
             QJsonObject{{"label", "OpenAI"}, {"enabled", true}, {"up", true}, {"ms", 240}},
             QJsonObject{{"label", "openrouter.ai"}, {"enabled", true}, {"up", false}},
             QJsonObject{{"label", "SEFAZ"}, {"enabled", false}}}},
        {"velia", QJsonObject{{"slots", QJsonObject{{"total", 2}, {"chat_reserve", 1}}}}},
        {"hours",
         QJsonObject{
             {"started",
              series({0, 0, 0, 0, 0, 0, 1, 3, 9, 12, 10, 8, 5, 9, 11, 12, 10, 7, 4, 2, 1, 0, 0, 0},
                     hour)},
             {"done",
              series({0, 0, 0, 0, 0, 0, 1, 2, 7, 10, 9, 8, 4, 7, 10, 11, 9, 6, 4, 2, 1, 0, 0, 0},
                     hour)},
             {"failed",
              series({0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
                     hour)},
             {"builds_ok",
              series({0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 2, 2, 1, 2, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0},
                     hour)},
             {"builds_fail",
              series({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                     hour)}}},
        {"day0", day0},
        // The quota reading is late; the machines' flag is a 1, which is not the server's word
        // for stale.
        {"stale", QJsonObject{{"quota", true}, {"machines", 1}}}};
    return page;
}

/// A task's log as an agent writes it: plans, tool calls, builds and notes, 12 to 40 lines
/// (more the longer the task has run).
QJsonArray logOf(const QJsonObject &task, const QString &lang)
{
    // Same rule as in snapshot, which keeps its own copy as a local lambda: a language other than
    // Japanese or Portuguese reads English, so a Tagalog request gets an English log.
    const auto pick = [&lang](const char *pt, const char *jp, const char *en) {
        return QString::fromUtf8(lang == u"jp" ? jp : lang == u"pt" ? pt : en);
    };
    // A log line before the language is chosen. The kind is a fixed word that is sent
    // untranslated, so that a client can style a line by it.
    struct Line {
        const char *kind;
        const char *pt;
        const char *jp;
        const char *en;
    };
    // Fourteen lines that read as one piece of work and are repeated when a log needs more. Their
    // order matters, since a log is always cut from the start: the shortest one, with 12 lines,
    // ends at the note on order 4412 and never reaches the last two.
    static constexpr Line kLines[] = {
        {"plan", "Ler o pedido e separar as etapas", "依頼を読み、手順に分ける",
         "Read the request and split it into steps"},
        {"tool", "abrir pasta do projeto", "プロジェクトフォルダを開く", "open the project folder"},
        {"tool", "listar arquivos: 52 encontrados", "ファイル一覧: 52件", "list files: 52 found"},
        {"plan", "Comparar cada pedido com a nota fiscal", "各発注書を請求書と照合",
         "Compare each order with its invoice"},
        {"tool", "ler pedido 4410.pdf", "発注書 4410.pdf を読む", "read order 4410.pdf"},
        {"note", "Pedido 4410: quantidade confere", "発注 4410: 数量一致",
         "Order 4410: quantity matches"},
        {"tool", "ler pedido 4411.pdf", "発注書 4411.pdf を読む", "read order 4411.pdf"},
        {"note", "Pedido 4411: preço unitário diverge em 3 %", "発注 4411: 単価が3%相違",
         "Order 4411: unit price differs by 3 %"},
        {"build", "gerar planilha de conferência", "照合シートを生成", "build the check sheet"},
        {"build", "planilha gerada: conferencia.xlsx (48 KB)",
         "シート生成: conferencia.xlsx (48 KB)", "sheet built: conferencia.xlsx (48 KB)"},
        {"tool", "ler pedido 4412.pdf", "発注書 4412.pdf を読む", "read order 4412.pdf"},
        {"note", "Pedido 4412: fornecedor sem CNPJ no cadastro", "発注 4412: 仕入先の登録番号なし",
         "Order 4412: supplier has no tax id on file"},
        {"plan", "Marcar divergências para o comprador", "相違点を購買担当に示す",
         "Flag the differences for the buyer"},
        {"tool", "salvar checkpoint", "チェックポイント保存", "save checkpoint"},
    };
    // A missing "started" is read as 0 here, since toInteger falls back to its default for a value
    // that does not exist.
    const qint64 started = task.value("started").toInteger();
    // Without this test a task that has not begun would seem to have run since 1970 and would get
    // the longest log.
    const qint64 ran = started > 0 ? QDateTime::currentSecsSinceEpoch() - started : 0;
    // One more line for every full three minutes, on top of twelve. A start 1260 seconds ago gives
    // 12 + 7 = 19 lines; 5400 seconds would give 42 and is held at 40; a task without a start gets
    // 12. The explicit qint64 makes the mixed argument types of std::clamp agree.
    const qsizetype count = std::clamp<qint64>(12 + ran / 180, 12, 40);
    QJsonArray log;
    for (qsizetype i = 0; i < count; ++i) {
        const Line &l = kLines[std::size_t(i) % std::size(kLines)];
        log.append(QJsonObject{{"kind", l.kind}, {"text", pick(l.pt, l.jp, l.en)}});
    }
    return log;
}

// Ties the method and path to the handler. The handler checks in a fixed order: authorisation,
// then the workspace's grant, then the part asked for. Each failed check answers and returns, so
// an exchange gets a single reply and no page is built for a caller who may not see it.
const KSampleRoute kPage(
    "GET", "/api/mobile/brisel/v1/dx_v2_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On false the handler adds nothing of its own and leaves the exchange to
        // kSampleAuthorized; answering here as well would risk a second reply.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // The grant depends on the host name alone and is tested before "parte" is read, so this
        // workspace gets 403 even for a part that does not exist.
        if (request.host() == u"acme.brisel.test") {
            answer(exchange, 403, {{"message", "sem_permissao"}, {"reason", "dx_grant_missing"}});
            return;
        }
        const QString lang = langOf(request);
        // The clock is read once, in milliseconds, and cut to whole seconds. Passing this one
        // value on keeps all the times of a page consistent with each other.
        const qint64 now = kSampleNowMs() / 1000;
        const QString parte = request.queryValue(QStringLiteral("parte"));
        if (parte == u"task") {
            const QString name = request.queryValue(QStringLiteral("name"));
            // There is no store of tasks: the whole page is built again and searched, so the
            // record is the same one that the snapshot lists. As times are offsets from now, a
            // task's start moves along between two requests and dx-4821 has always been running
            // for 21 minutes.
            const QJsonObject page = snapshot(server, lang, now);
            // Waiting and running tasks are searched before recent ones, so if a name stood in
            // both lists the current task would win.
            for (const char *list : {"tasks", "recent"}) {
                for (const QJsonValue &t : page.value(QLatin1String(list)).toArray()) {
                    // The name has to match exactly, including case. A request without a name
                    // compares an empty text, matches no record and ends in the 404 below.
                    if (t.toObject().value("name").toString() != name)
                        continue;
                    // The record is sent as it stands in the list, and the log is made for it on
                    // the spot from its start time. Returning here also leaves both loops, so the
                    // 404 is not sent on top.
                    answer(exchange, 200, {{"task", t}, {"log", logOf(t.toObject(), lang)}});
                    return;
                }
            }
            answer(exchange, 404, {{"message", "not found"}});
            return;
        }
        // A missing "parte" is refused like an unknown one; there is no default part.
        if (parte != u"snapshot") {
            answer(exchange, 400, {{"error", "unknown_part"}});
            return;
        }
        QJsonObject page = snapshot(server, lang, now);
        // The text table is added only for the exact value "1", so "true" does not bring it. It is
        // the same for every request in a language, which lets a client fetch it once and leave it
        // out of later refreshes.
        if (request.queryValue(QStringLiteral("t")) == u"1")
            page["t"] = textsFor(lang);
        // The page is the body itself, without an envelope, while a task's answer has "task" and
        // "log" at the top.
        answer(exchange, 200, page);
    });

} // namespace sampledx
