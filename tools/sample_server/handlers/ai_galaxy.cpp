// The sample company's knowledge galaxy, screen "galaxy" of ai_screens_page.php:
//   call=boot   6 vaults (every key; "pessoas" without icon, "financeiro" in the unreadable
//               colour "#999"), 4,000 notes (a root per vault, about 100 hubs, plain notes;
//               weights up to 5,000, note times over two and a half years) and 6,000 links
//               (notes to their hubs, hubs to heavier hubs and roots, loose pairs, a few
//               across vaults), all from one fixed seed; today's counts by vault
//   call=feed   from the sample clock, in working hours (08:00 to 18:00, Japan time)
//               something learned every 40 s: births with fresh ids (one
//               in four without a note id), updates, reads and confirmations of known notes,
//               an hourly "cron" on a note the galaxy lacks, one event in nine of a vault the
//               galaxy lacks; the server time and the events after `since` (else the last
//               30), newest first, times in Japan time
//   call=note   the details of a note: learned_by (one source the client has no text for),
//               created, updated, links, snippet and sources
// The knowledge graph (handlers/ai_graph.cpp) shows the same knowledge. Times follow the
// sample's one clock. Texts in Portuguese, Japanese and English (Tagalog reads English).
#include "handlers/ai_galaxy.h"

#include "sample_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace sample_ai_galaxy {

constexpr int kNotes = 4'000;
constexpr int kLinks = 6'000;
// The company's AI works in its working hours (as its AI log: 08:00 to 18:00, Japan time): it
// learns something every 40 s then, so a day learns a few hundred notes beside the thousands
// the galaxy holds.
constexpr qint64 kEventEveryMs = 40'000;
constexpr qint64 kWorkFromMs = 8 * 3'600'000;
constexpr qint64 kWorkToMs = 18 * 3'600'000;
constexpr int kLastEvents = 30;
constexpr qint64 kJapanOffsetS = 9 * 3600;
// The first note time: 2024-06-01 00:00 UTC; notes span about 940 days from there.
constexpr double kFirstNoteTime = 1'717'200'000;
constexpr double kNoteSpan = 940.0 * 86'400;

// Mulberry32: the same numbers on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed) {}
    double operator()()
    {
        m_state += 0x6D2B79F5u;
        std::uint32_t x = m_state;
        x = (x ^ (x >> 15)) * (x | 1u);
        x ^= x + (x ^ (x >> 7)) * (x | 61u);
        return double(x ^ (x >> 14)) / 4294967296.0;
    }
    int below(int n) { return int((*this)() * n); }

private:
    std::uint32_t m_state;
};

// A text in the three languages.
struct Tri {
    const char *pt;
    const char *ja;
    const char *en;
    [[nodiscard]] QString in(const QString &lang) const
    {
        return QString::fromUtf8(lang == u"ja" ? ja : lang == u"en" ? en : pt);
    }
};

struct Vault {
    const char *key;
    const char *color;
    const char *icon; ///< "" for none
    int notes;
    Tri name;
    Tri what;
    Tri how;
    Tri use;
    std::array<Tri, 8> subjects; ///< clients, machines, themes
    std::array<Tri, 6> facts;
};

const std::array<Vault, 6> &vaults()
{
    static const std::array<Vault, 6> table{{
        {"vendas",
         "#f472b6",
         "💼",
         1'100,
         {"Vendas", "営業", "Sales"},
         {"Tudo o que a equipe comercial combinou com cada cliente",
          "営業チームが各顧客と取り決めたこと",
          "Everything the sales team agreed with each client"},
         {"Lê os orçamentos enviados e os chats com o dono",
          "送信した見積とオーナーとのチャットから学習",
          "Reads the quotes sent and the owner's chats"},
         {"Responder pedidos de orçamento no estilo de cada cliente",
          "顧客ごとのスタイルで見積依頼に回答", "Answers quote requests in each client's style"},
         {{{"Toyohashi Motors", "Toyohashi Motors", "Toyohashi Motors"},
           {"Mikawa Seiki", "Mikawa Seiki", "Mikawa Seiki"},
           {"Atsumi Foods", "Atsumi Foods", "Atsumi Foods"},
           {"Hamana Kogyo", "Hamana Kogyo", "Hamana Kogyo"},
           {"Kosai Denki", "Kosai Denki", "Kosai Denki"},
           {"Tahara Steel", "Tahara Steel", "Tahara Steel"},
           {"Gamagori Marine", "Gamagori Marine", "Gamagori Marine"},
           {"Okazaki Parts", "Okazaki Parts", "Okazaki Parts"}}},
         {{{"prefere o orçamento em PDF com desenho", "図面付きPDFの見積を希望",
            "wants the quote as a PDF with the drawing"},
           {"paga em 60 dias, fechamento no dia 20", "20日締め60日払い",
            "pays in 60 days, closing on the 20th"},
           {"pede desconto acima de 50 peças", "50個以上で値引きを要望",
            "asks for a discount above 50 pieces"},
           {"entrega só pela manhã, portão 3", "納品は午前のみ・3番ゲート",
            "deliveries in the morning only, gate 3"},
           {"compra chapa inox 304 escovada", "SUS304ヘアライン材を購入",
            "buys brushed 304 stainless sheet"},
           {"contato novo: senhora Ito, compras", "新しい窓口：購買の伊藤様",
            "new contact: Ms Ito, purchasing"}}}},
        {"fabrica",
         "#fb923c",
         "🏭",
         900,
         {"Fábrica", "工場", "Factory"},
         {"Como cada máquina e cada processo da fábrica funciona de verdade",
          "工場の各機械と工程の実際の動き",
          "How each machine and process of the factory really runs"},
         {"Aprende com os relatórios de produção e as correções dos operadores",
          "生産日報とオペレーターの修正から学習",
          "Learns from production reports and the operators' corrections"},
         {"Planejar a produção e avisar antes de um gargalo", "生産計画とボトルネックの事前通知",
          "Plans production and warns before a bottleneck"},
         {{{"Laser TruLaser 3030", "レーザー TruLaser 3030", "TruLaser 3030 laser"},
           {"Dobradeira Amada HG", "アマダ HG ベンダー", "Amada HG press brake"},
           {"Solda TIG", "TIG溶接", "TIG welding"},
           {"Pintura a pó", "粉体塗装", "Powder coating"},
           {"Puncionadeira", "タレパン", "Punch press"},
           {"Estoque de chapas", "板材在庫", "Sheet stock"},
           {"Inspeção final", "最終検査", "Final inspection"},
           {"Serra de fita", "バンドソー", "Band saw"}}},
         {{{"troca de bico a cada 8 horas de corte", "切断8時間ごとにノズル交換",
            "nozzle change every 8 hours of cutting"},
           {"setup leva 25 minutos para alumínio", "アルミの段取りは25分",
            "setup takes 25 minutes for aluminium"},
           {"fila passa de 3 dias às sextas", "金曜は待ちが3日を超える",
            "the queue passes 3 days on Fridays"},
           {"refugo sobe com chapa abaixo de 1 mm", "1mm未満の板で不良が増える",
            "scrap rises with sheet below 1 mm"},
           {"turno da noite só com dois operadores", "夜勤はオペレーター2名のみ",
            "night shift runs with two operators only"},
           {"cura da tinta: 20 minutos a 180 °C", "塗装の焼付は180°Cで20分",
            "paint cure: 20 minutes at 180 °C"}}}},
        {"clientes",
         "#38bdf8",
         "🤝",
         800,
         {"Clientes", "顧客", "Clients"},
         {"Quem são os clientes, o que pedem e como gostam de ser atendidos",
          "顧客が誰で、何を求め、どう対応されたいか",
          "Who the clients are, what they ask for and how they like to be served"},
         {"Junta o que aparece nos e-mails, chamados e visitas",
          "メール・問い合わせ・訪問の内容を集約",
          "Gathers what shows in e-mails, tickets and visits"},
         {"Dar a qualquer pessoa o contexto do cliente antes de responder",
          "回答前に誰でも顧客の背景を把握", "Gives anyone the client's context before answering"},
         {{{"Nishio Trading", "Nishio Trading", "Nishio Trading"},
           {"Shinshiro Farm", "Shinshiro Farm", "Shinshiro Farm"},
           {"Toyokawa Clinic", "Toyokawa Clinic", "Toyokawa Clinic"},
           {"Hekinan Port", "Hekinan Port", "Hekinan Port"},
           {"Anjo Textiles", "Anjo Textiles", "Anjo Textiles"},
           {"Kariya Robotics", "Kariya Robotics", "Kariya Robotics"},
           {"Chiryu Bakery", "Chiryu Bakery", "Chiryu Bakery"},
           {"Obu Logistics", "Obu Logistics", "Obu Logistics"}}},
         {{{"reclama quando a nota chega depois do material", "請求書が品物より遅れると苦情",
            "complains when the invoice arrives after the goods"},
           {"fala português com o encarregado da obra", "現場責任者とはポルトガル語",
            "speaks Portuguese with the site foreman"},
           {"visita técnica pedida toda primavera", "毎年春に技術訪問を依頼",
            "asks for a technical visit every spring"},
           {"aceita troca de material por e-mail", "材料変更はメールで承認",
            "accepts material changes by e-mail"},
           {"prefere ligação a mensagem", "メッセージより電話を好む",
            "prefers a call to a message"},
           {"projeto novo de corrimãos para a escola", "学校向け手すりの新規案件",
            "new handrail project for the school"}}}},
        {"financeiro",
         "#999",
         "💴",
         550,
         {"Financeiro", "経理", "Finance"},
         {"As regras de pagamento, impostos e cobrança da empresa", "支払い・税・請求のルール",
          "The company's payment, tax and billing rules"},
         {"Aprende com as notas lidas por OCR e confirmadas por uma pessoa",
          "人が確認したOCR読取の請求書から学習",
          "Learns from OCR-read invoices a person confirmed"},
         {"Classificar notas e lembrar vencimentos", "請求書の仕訳と期日のリマインド",
          "Sorts invoices and reminds of due dates"},
         {{{"Contas a pagar", "買掛金", "Accounts payable"},
           {"Contas a receber", "売掛金", "Accounts receivable"},
           {"Impostos", "税金", "Taxes"},
           {"Banco Mitsubishi", "三菱銀行", "Mitsubishi Bank"},
           {"Banco Toyohashi", "豊橋銀行", "Toyohashi Bank"},
           {"Folha de pagamento", "給与", "Payroll"},
           {"Notas de fornecedores", "仕入先の請求書", "Supplier invoices"},
           {"Caixa pequeno", "小口現金", "Petty cash"}}},
         {{{"fornecedor de gás cobra no dia 25", "ガス業者は25日に請求",
            "the gas supplier bills on the 25th"},
           {"notas acima de ¥300.000 pedem duas aprovações", "30万円超の請求書は承認2名",
            "invoices above ¥300,000 need two approvals"},
           {"consumo de imposto separado por item", "消費税は品目ごとに分ける",
            "consumption tax split per item"},
           {"transferência só depois das 15h no fim do mês", "月末の振込は15時以降",
            "month-end transfers only after 3 pm"},
           {"recibo de pedágio vai em despesas de viagem", "高速代の領収書は旅費交通費",
            "toll receipts go under travel costs"},
           {"cliente paga com desconto de 2% se adiantado", "前払いなら2%値引き",
            "the client takes 2% off when paying early"}}}},
        {"pessoas",
         "#a3e635",
         "",
         400,
         {"Pessoas", "人事", "People"},
         {"Como a equipe trabalha: turnos, habilidades e combinados",
          "チームの働き方：シフト・スキル・約束事",
          "How the team works: shifts, skills and agreements"},
         {"Aprende com as escalas, os pedidos de folga e as conversas com os agents",
          "シフト表・休暇申請・エージェントとの会話から学習",
          "Learns from rosters, leave requests and talks with the agents"},
         {"Montar escalas e saber quem sabe fazer o quê", "シフト作成と誰が何をできるかの把握",
          "Builds rosters and knows who can do what"},
         {{{"Turno da manhã", "朝番", "Morning shift"},
           {"Turno da noite", "夜勤", "Night shift"},
           {"Soldadores", "溶接工", "Welders"},
           {"Motoristas", "ドライバー", "Drivers"},
           {"Escritório", "事務所", "Office"},
           {"Treinamento", "研修", "Training"},
           {"Segurança", "安全", "Safety"},
           {"Férias", "休暇", "Leave"}}},
         {{{"Carlos opera a dobradeira e a laser", "カルロスは曲げとレーザーを担当",
            "Carlos runs the press brake and the laser"},
           {"folga pedida com duas semanas de antecedência", "休暇は2週間前に申請",
            "leave asked two weeks ahead"},
           {"curso de empilhadeira renovado em março", "フォークリフト講習を3月に更新",
            "forklift course renewed in March"},
           {"Yuki fala português e japonês", "ユキはポルトガル語と日本語を話す",
            "Yuki speaks Portuguese and Japanese"},
           {"capacete obrigatório na área de carga", "荷積み場はヘルメット必須",
            "helmet required in the loading area"},
           {"reunião de segurança toda segunda às 8h", "毎週月曜8時に安全会議",
            "safety meeting every Monday at 8"}}}},
        {"tecnico",
         "#a78bfa",
         "📐",
         250,
         {"Técnico", "技術", "Engineering"},
         {"Desenhos, tolerâncias e decisões de projeto", "図面・公差・設計判断",
          "Drawings, tolerances and design decisions"},
         {"Aprende com os desenhos DXF e as revisões aprovadas", "DXF図面と承認済みの改訂から学習",
          "Learns from DXF drawings and approved revisions"},
         {"Conferir desenhos e sugerir o processo certo", "図面チェックと適切な工程の提案",
          "Checks drawings and suggests the right process"},
         {{{"Tolerâncias", "公差", "Tolerances"},
           {"Raio de dobra", "曲げR", "Bend radius"},
           {"Furação", "穴あけ", "Drilling"},
           {"Acabamento", "仕上げ", "Finish"},
           {"Materiais", "材料", "Materials"},
           {"Normas JIS", "JIS規格", "JIS standards"},
           {"Solda", "溶接", "Welding"},
           {"Embalagem", "梱包", "Packing"}}},
         {{{"raio interno mínimo igual à espessura", "最小内R＝板厚",
            "minimum inner radius equals the thickness"},
           {"furo a 2 vezes a espessura da borda", "穴は端から板厚の2倍",
            "holes two thicknesses from the edge"},
           {"tolerância geral JIS B 0405 classe m", "普通公差JIS B 0405 m級",
            "general tolerance JIS B 0405 class m"},
           {"cordão de solda lixado em peça visível", "見える部品は溶接ビードを研磨",
            "weld bead ground on visible parts"},
           {"aço galvanizado não vai para a pintura a pó", "亜鉛めっき鋼は粉体塗装しない",
            "galvanised steel skips powder coating"},
           {"peças acima de 2 m saem em duas partes", "2m超の部品は2分割で出荷",
            "parts above 2 m ship in two pieces"}}}},
    }};
    return table;
}

const Tri kRootTitle{"núcleo do cérebro", "ブレインの核", "brain core"};
const Tri kSnippet{"A IA guardou isto depois de ver o mesmo assunto %1 vezes.",
                   "同じ話題を%1回見たあとでAIが記録しました。",
                   "The AI kept this after seeing the same subject %1 times."};
const std::array<Tri, 4> kSources{{
    {"Chat com o dono", "オーナーとのチャット", "Chat with the owner"},
    {"E-mail de pedido", "注文メール", "Order e-mail"},
    {"Nota lida por OCR", "OCRで読んだ請求書", "OCR-read invoice"},
    {"Relatório de produção", "生産日報", "Production report"},
}};
const std::array<const char *, 11> kLearnedBy{
    "owner_chat", "cron_brain", "agent_lesson", "ocr_confirm", "hub",          "manual",
    "rag_sync",   "qa_promote", "email_router", "classify",    "legacy_import"};
// The vault of one event in nine, which the galaxy does not know.
constexpr const char *kUnknownVault = "arquivo_2019";

struct Note {
    QString id;
    int vault = 0;
    int level = 0;
    int weight = 0;
    double time = 0;
    int subject = 0;
    int fact = 0;
};

struct Universe {
    std::vector<Note> notes;
    std::vector<std::pair<int, int>> links;
    QHash<QString, int> byId;
    std::vector<int> degree;
};

// The notes and links, the same for every language.
const Universe &universe()
{
    static const Universe made = [] {
        Universe u;
        Rng rng(20'240'601);
        std::vector<std::vector<int>> hubsOf(vaults().size());
        std::vector<int> rootOf(vaults().size(), -1);
        for (std::size_t v = 0; v < vaults().size(); ++v) {
            const int count = vaults()[v].notes;
            const int hubs = std::max(4, count / 40);
            for (int k = 0; k < count; ++k) {
                Note note;
                note.vault = int(v);
                note.level = k == 0 ? 2 : k <= hubs ? 1 : 0;
                note.id = QStringLiteral("%1-%2")
                              .arg(QLatin1String(vaults()[v].key))
                              .arg(k + 1, 4, 10, QLatin1Char('0'));
                if (note.level == 2)
                    note.weight = 5'000;
                else if (note.level == 1)
                    note.weight = 500 + int(std::pow(rng(), 2) * 4'400);
                else
                    note.weight = int(std::pow(rng(), 3) * 320);
                note.time = std::floor(kFirstNoteTime + rng() * kNoteSpan);
                note.subject = rng.below(8);
                note.fact = rng.below(6);
                const int index = int(u.notes.size());
                if (note.level == 2)
                    rootOf[v] = index;
                if (note.level == 1)
                    hubsOf[v].push_back(index);
                u.notes.push_back(note);
            }
        }
        const auto link = [&u](int a, int b) {
            if (a != b && int(u.links.size()) < kLinks)
                u.links.emplace_back(a, b);
        };
        // Hubs under the root, some under a heavier hub.
        for (std::size_t v = 0; v < vaults().size(); ++v) {
            for (const int h : hubsOf[v]) {
                link(h, rootOf[v]);
                const int other = hubsOf[v][std::size_t(rng.below(int(hubsOf[v].size())))];
                if (rng() < 0.35)
                    link(h, other);
            }
        }
        // Seven plain notes in ten hang on a hub of their vault.
        for (int j = 0; j < int(u.notes.size()); ++j) {
            const Note &note = u.notes[std::size_t(j)];
            if (note.level != 0 || rng() >= 0.7)
                continue;
            const auto &hubs = hubsOf[std::size_t(note.vault)];
            link(j, hubs[std::size_t(rng.below(int(hubs.size())))]);
        }
        // Loose pairs fill up to 6,000, one in twenty across vaults.
        while (int(u.links.size()) < kLinks) {
            const int a = rng.below(int(u.notes.size()));
            int b = rng.below(int(u.notes.size()));
            if (rng() >= 0.05) {
                b = std::clamp(a - 40 + rng.below(80), 0, int(u.notes.size()) - 1);
                if (u.notes[std::size_t(b)].vault != u.notes[std::size_t(a)].vault)
                    continue;
            }
            link(a, b);
        }
        u.degree.assign(u.notes.size(), 0);
        for (const auto &[a, b] : u.links) {
            u.degree[std::size_t(a)] += 1;
            u.degree[std::size_t(b)] += 1;
        }
        for (int j = 0; j < int(u.notes.size()); ++j)
            u.byId.insert(u.notes[std::size_t(j)].id, j);
        return u;
    }();
    return made;
}

QString titleOf(const Note &note, const QString &lang)
{
    const Vault &vault = vaults()[std::size_t(note.vault)];
    if (note.level == 2)
        return vault.name.in(lang) + QStringLiteral(" · ") + kRootTitle.in(lang);
    const QString subject = vault.subjects[std::size_t(note.subject)].in(lang);
    if (note.level == 1)
        return subject;
    return subject + QStringLiteral(": ") + vault.facts[std::size_t(note.fact)].in(lang);
}

QString japanText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
        .addSecs(kJapanOffsetS)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One event of the feed: the n-th since the epoch.
struct Event {
    qint64 n = 0;
    QString kind;
    QString vault;
    QString note;
    QString title;
};

Event eventAt(qint64 n, const QString &lang)
{
    static const std::array<const char *, 10> kKinds{
        "new",       "updated",     "read",       "new",      "confirmed",
        "edit_save", "edit_create", "remembered", "approved", "proposed"};
    const Universe &u = universe();
    Event e;
    e.n = n;
    e.kind = QLatin1String(kKinds[std::size_t(n % qint64(kKinds.size()))]);
    const bool hourly = n % (3600'000 / kEventEveryMs) == 0;
    Rng rng(std::uint32_t(n * 2'654'435'761u));
    const int known = rng.below(int(u.notes.size()));
    const Note &pick = u.notes[std::size_t(known)];
    const Vault &vault = vaults()[std::size_t(pick.vault)];
    e.vault = QLatin1String(vault.key);
    if (hourly) {
        e.kind = QStringLiteral("cron");
        e.note = QStringLiteral("cron-brain-hourly");
        e.title = QStringLiteral("業務管理 · ") + kRootTitle.in(lang);
        return e;
    }
    const bool birth = e.kind == u"new" || e.kind == u"edit_create" || e.kind == u"remembered" ||
                       e.kind == u"proposed";
    if (birth) {
        e.note = n % 4 == 0 ? QString() : QStringLiteral("live-%1").arg(n);
        const int fact = rng.below(6);
        e.title = vault.subjects[std::size_t(rng.below(8))].in(lang) + QStringLiteral(": ") +
                  vault.facts[std::size_t(fact)].in(lang);
    } else {
        e.note = pick.id;
        e.title = titleOf(pick, lang);
    }
    if (n % 9 == 4)
        e.vault = QLatin1String(kUnknownVault);
    return e;
}

bool isBirth(const QString &kind)
{
    return kind == u"new" || kind == u"edit_create" || kind == u"remembered" || kind == u"proposed";
}

/// Whether event n falls in the working hours of its day (Japan time).
bool inWorkingHours(qint64 n)
{
    const qint64 ofDay = (n * kEventEveryMs + kJapanOffsetS * 1000) % 86'400'000;
    return ofDay >= kWorkFromMs && ofDay < kWorkToMs;
}

QJsonObject todayAt(qint64 nowMs, const QString &lang)
{
    const qint64 japanMs = nowMs + kJapanOffsetS * 1000;
    const qint64 midnight = japanMs - japanMs % 86'400'000 - kJapanOffsetS * 1000;
    std::map<QString, int> counts;
    int total = 0;
    const qint64 first = (midnight + kWorkFromMs) / kEventEveryMs;
    const qint64 last = std::min(nowMs, midnight + kWorkToMs - 1) / kEventEveryMs;
    for (qint64 n = first; n <= last; ++n) {
        if (!inWorkingHours(n) || n * kEventEveryMs < midnight)
            continue;
        const Event e = eventAt(n, lang);
        if (!isBirth(e.kind) || e.vault == QLatin1String(kUnknownVault))
            continue;
        counts[e.vault] += 1;
        total += 1;
    }
    QJsonObject byVault;
    for (const Vault &vault : vaults())
        byVault.insert(QLatin1String(vault.key), counts[QLatin1String(vault.key)]);
    return QJsonObject{{"total", total}, {"by_vault", byVault}};
}

} // namespace sample_ai_galaxy

QString kSampleGalaxyLanguage(const QString &screenLang)
{
    if (screenLang == u"jp" || screenLang == u"ja")
        return QStringLiteral("ja");
    if (screenLang == u"en" || screenLang == u"tl")
        return QStringLiteral("en");
    return QStringLiteral("pt");
}

QJsonArray kSampleAiGalaxyVaults(const QString &lang)
{
    using namespace sample_ai_galaxy;
    QJsonArray vaultList;
    for (const Vault &vault : vaults()) {
        QJsonObject item{{"key", QLatin1String(vault.key)}, {"color", QLatin1String(vault.color)},
                         {"name", vault.name.in(lang)},     {"what", vault.what.in(lang)},
                         {"how", vault.how.in(lang)},       {"use", vault.use.in(lang)}};
        if (*vault.icon)
            item.insert("icon", QString::fromUtf8(vault.icon));
        vaultList.append(item);
    }
    return vaultList;
}

QJsonObject kSampleAiGalaxyBoot(const QString &lang)
{
    using namespace sample_ai_galaxy;
    const Universe &u = universe();
    const QJsonArray vaultList = kSampleAiGalaxyVaults(lang);
    QJsonArray nodes;
    for (const Note &note : u.notes)
        nodes.append(QJsonArray{note.id, note.vault, titleOf(note, lang), note.weight, note.time,
                                note.level});
    QJsonArray links;
    for (const auto &[a, b] : u.links)
        links.append(QJsonArray{a, b});
    return QJsonObject{{"vaults", vaultList},
                       {"nodes", nodes},
                       {"links", links},
                       {"today", todayAt(kSampleNowMs(), lang)}};
}

QJsonObject kSampleAiGalaxyFeed(const QString &lang, const QString &since, qint64 nowMs)
{
    using namespace sample_ai_galaxy;
    const qint64 last = nowMs / kEventEveryMs;
    QJsonArray events;
    // The last events of the working hours: at most a night's and a weekend's worth back.
    for (qint64 n = last; n > last - 3 * 86'400'000 / kEventEveryMs && events.size() < kLastEvents;
         --n) {
        if (!inWorkingHours(n))
            continue;
        const QString at = japanText(n * kEventEveryMs);
        if (!since.isEmpty() && at <= since)
            break;
        const Event e = eventAt(n, lang);
        events.append(QJsonObject{{"at", at},
                                  {"note", e.note},
                                  {"kind", e.kind},
                                  {"vault", e.vault},
                                  {"title", e.title}});
    }
    return QJsonObject{
        {"now", japanText(nowMs)}, {"events", events}, {"today", todayAt(nowMs, lang)}};
}

QJsonObject kSampleAiGalaxyNote(const QString &lang, const QString &id)
{
    using namespace sample_ai_galaxy;
    const Universe &u = universe();
    const auto found = u.byId.constFind(id);
    if (found == u.byId.constEnd())
        return QJsonObject{{"note", QJsonValue::Null}};
    const int j = *found;
    const Note &note = u.notes[std::size_t(j)];
    Rng rng(std::uint32_t(j * 40'503u + 7));
    const qint64 created = qint64(note.time) * 1000;
    // Most notes were last touched on the day they were learned; some weeks later.
    const qint64 updated = rng() < 0.6 ? created + qint64(rng() * 8 * 3600) * 1000
                                       : created + qint64(3 + rng() * 60) * 86'400'000;
    const QString learnedBy =
        note.level == 2   ? QStringLiteral("vault")
        : note.level == 1 ? QStringLiteral("hub")
                          : QLatin1String(kLearnedBy[std::size_t(j % int(kLearnedBy.size()))]);
    QJsonArray sources;
    if (note.level == 0) {
        const Tri &source = kSources[std::size_t(j % int(kSources.size()))];
        sources.append(QJsonObject{
            {"label", source.in(lang) + QStringLiteral(" · ") + japanText(created).left(10)}});
    }
    const QJsonObject details{{"id", note.id},
                              {"learned_by", learnedBy},
                              {"created", japanText(created)},
                              {"updated", japanText(std::min(updated, kSampleNowMs()))},
                              {"links", u.degree[std::size_t(j)]},
                              {"snippet", QString(kSnippet.in(lang)).arg(2 + rng.below(12))},
                              {"sources", sources}};
    return QJsonObject{{"note", details}};
}
