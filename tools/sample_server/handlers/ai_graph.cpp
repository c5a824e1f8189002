// The sample company's knowledge graph, screen "graph" of ai_screens_page.php:
//   call=bootstrap   the six brains (key, color, name, an emoji icon, what, how, use) and `today`
//   call=graph       3,000 notes from a fixed seed (a root hub per brain, 15 hubs each, the
//                    rest plain notes) as [id, brain, title, weight, time, level], and 4,500
//                    links, with one link from a note to itself and one past the last note
//   call=feed        from the wall clock: an event every 40 s with a stable time, kinds in
//                    turn; learning kinds name notes the graph does not have yet, the others
//                    known ones; newest first, since the cursor (else the last 20), with `now`
//                    and `today`
// Titles in Portuguese, Japanese or English ("jp" and "ja" read Japanese, others English).
#include "handlers/ai_graph.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

#include <array>
#include <cstdint>

namespace sample_ai_graph {

constexpr int kNotes = 3'000;
constexpr int kLinks = 4'500;
constexpr int kHubsPerVault = 15;
constexpr qint64 kEventEverySec = 40;
constexpr int kLastEvents = 20;
constexpr int kMaxEvents = 60;

struct Text {
    const char *pt;
    const char *en;
    const char *ja;
};

struct Vault {
    const char *key;
    const char *color;
    const char *icon;
    Text name;
    Text what;
    Text how;
    Text use;
    std::array<Text, 10> subjects;
};

const std::array<Vault, 6> &vaults()
{
    static const std::array<Vault, 6> table{{
        {"factory",
         "#38BDF8",
         "🏭",
         {"Fábrica", "Factory", "工場"},
         {"O que a IA sabe dos processos de corte, dobra, solda e pintura.",
          "What the AI knows about cutting, bending, welding and painting.",
          "切断・曲げ・溶接・塗装の工程についてAIが知っていること。"},
         {"Lê os relatos dos operadores e as fichas de cada ordem.",
          "It reads the operators' reports and every order's sheets.",
          "作業者の報告と各指示書を読んで学びます。"},
         {"Sugere parâmetros de máquina e avisa antes de um retrabalho.",
          "It suggests machine settings and warns before rework.",
          "機械の設定を提案し、手直しの前に知らせます。"},
         {{{"Corte a laser de chapa 3 mm", "Laser cutting of 3 mm sheet", "3mm板のレーザー切断"},
           {"Dobra na prensa viradeira", "Press brake bending", "プレスブレーキ曲げ"},
           {"Solda MIG em aço carbono", "MIG welding on carbon steel", "炭素鋼のMIG溶接"},
           {"Pintura a pó", "Powder coating", "粉体塗装"},
           {"Montagem de suportes", "Bracket assembly", "ブラケット組立"},
           {"Troca de ferramenta da puncionadeira", "Punch press tool change",
            "タレパンの金型交換"},
           {"Rebarbação de peças cortadas", "Deburring cut parts", "切断部品のバリ取り"},
           {"Calibração do paquímetro", "Caliper calibration", "ノギスの校正"},
           {"Inspeção final da linha 2", "Line 2 final inspection", "2号ラインの最終検査"},
           {"Manutenção do compressor", "Compressor maintenance", "コンプレッサーの保守"}}}},
        {"sales",
         "#F472B6",
         "💼",
         {"Vendas e orçamentos", "Sales and quotes", "営業・見積"},
         {"Clientes, preços e o histórico de cada orçamento.",
          "Clients, prices and the history of every quote.", "顧客、価格、各見積の履歴。"},
         {"Aprende com os orçamentos aprovados e com os perdidos.",
          "It learns from quotes won and quotes lost.", "受注・失注した見積から学びます。"},
         {"Monta rascunhos de orçamento e lembra prazos prometidos.",
          "It drafts quotes and recalls the lead times promised.",
          "見積の下書きを作り、約束した納期を思い出させます。"},
         {{{"Orçamento de suportes em inox", "Quote for stainless brackets",
            "ステンレスブラケットの見積"},
           {"Desconto por volume", "Volume discount", "数量割引"},
           {"Prazo de entrega para Nagoya", "Lead time to Nagoya", "名古屋向けの納期"},
           {"Cliente Alves Agro", "Client Alves Agro", "顧客 Alves Agro"},
           {"Cliente Metalúrgica Lima", "Client Metalúrgica Lima", "顧客 Metalúrgica Lima"},
           {"Frete de peças grandes", "Freight for large parts", "大型部品の運賃"},
           {"Desenho DXF do cliente", "Client's DXF drawing", "顧客のDXF図面"},
           {"Reajuste do preço do aço", "Steel price adjustment", "鋼材価格の改定"},
           {"Amostra para aprovação", "Sample for approval", "承認用サンプル"},
           {"Pedido recorrente mensal", "Monthly repeat order", "毎月の定期注文"}}}},
        {"stock",
         "#A3E635",
         "📦",
         {"Estoque e compras", "Stock and purchasing", "在庫・購買"},
         {"Materiais, fornecedores e onde cada coisa fica.",
          "Materials, suppliers and where everything is kept.", "材料、仕入先、保管場所。"},
         {"Acompanha as leituras de QR e as notas de compra.",
          "It follows the QR scans and the purchase invoices.",
          "QRの読み取りと仕入伝票を追います。"},
         {"Avisa o estoque mínimo e sugere o pedido de compra.",
          "It warns at minimum stock and proposes the purchase order.",
          "最低在庫を知らせ、発注を提案します。"},
         {{{"Chapa SPCC 1,6 mm", "SPCC sheet 1.6 mm", "SPCC板 1.6mm"},
           {"Parafusos M8 inox", "M8 stainless bolts", "M8ステンレスボルト"},
           {"Arame de solda 1,0 mm", "Welding wire 1.0 mm", "溶接ワイヤ 1.0mm"},
           {"Tinta pó RAL 9005", "Powder paint RAL 9005", "粉体塗料 RAL 9005"},
           {"Prateleira A-12", "Shelf A-12", "棚 A-12"},
           {"Fornecedor de aço de Hamamatsu", "Steel supplier in Hamamatsu", "浜松の鋼材仕入先"},
           {"Inventário do fim do mês", "Month-end stocktake", "月末の棚卸"},
           {"Gás argônio", "Argon gas", "アルゴンガス"},
           {"Embalagem de exportação", "Export packaging", "輸出用梱包"},
           {"Retalhos de chapa", "Sheet offcuts", "端材"}}}},
        {"people",
         "#FBBF24",
         "👥",
         {"Pessoas e RH", "People and HR", "人事・スタッフ"},
         {"Turnos, treinamentos, férias e as regras da casa.",
          "Shifts, training, leave and the house rules.", "シフト、研修、休暇、社内ルール。"},
         {"Aprende com as perguntas da equipe e as respostas do RH.",
          "It learns from the team's questions and HR's answers.",
          "スタッフの質問と人事の回答から学びます。"},
         {"Responde dúvidas em português, japonês e inglês.",
          "It answers questions in Portuguese, Japanese and English.",
          "ポルトガル語・日本語・英語で質問に答えます。"},
         {{{"Pedido de férias", "Leave request", "有給休暇の申請"},
           {"Turno da noite", "Night shift", "夜勤"},
           {"Treinamento de empilhadeira", "Forklift training", "フォークリフト講習"},
           {"Uniforme e EPI", "Uniform and PPE", "制服と保護具"},
           {"Visto e residência", "Visa and residence", "ビザと在留資格"},
           {"Horas extras", "Overtime", "残業"},
           {"Exame médico anual", "Yearly health check", "年次健康診断"},
           {"Integração de novatos", "Onboarding newcomers", "新人の受け入れ"},
           {"Transporte da equipe", "Staff transport", "送迎"},
           {"Ponto eletrônico", "Time clock", "タイムカード"}}}},
        {"finance",
         "#A78BFA",
         "💴",
         {"Financeiro", "Finance", "経理"},
         {"Contas a pagar e a receber, notas e o fechamento do mês.",
          "Payables, receivables, invoices and the month's closing.",
          "買掛・売掛、請求書、月次締め。"},
         {"Lê os recibos enviados e as conciliações aprovadas.",
          "It reads the receipts sent in and the approved reconciliations.",
          "送られた領収書と承認済みの照合を読みます。"},
         {"Classifica despesas e lembra vencimentos.", "It sorts expenses and recalls due dates.",
          "経費を分類し、支払期日を知らせます。"},
         {{{"Fechamento mensal", "Month-end closing", "月次締め"},
           {"Recibo de combustível", "Fuel receipt", "燃料の領収書"},
           {"Nota fiscal de fornecedor", "Supplier invoice", "仕入先の請求書"},
           {"Boleto vencido", "Overdue bill", "期限切れの請求"},
           {"Centro de custo da fábrica", "Factory cost centre", "工場のコストセンター"},
           {"Imposto de consumo", "Consumption tax", "消費税"},
           {"Reembolso de viagem", "Travel refund", "出張の精算"},
           {"Pagamento a terceirizados", "Payment to subcontractors", "外注先への支払"},
           {"Conciliação bancária", "Bank reconciliation", "銀行照合"},
           {"Orçamento anual", "Yearly budget", "年間予算"}}}},
        {"support",
         "#34D399",
         "🎧",
         {"Atendimento e relatos", "Support and reports", "サポート・報告"},
         {"Relatos de problemas, chamados e como foram resolvidos.",
          "Problem reports, tickets and how they were solved.",
          "不具合の報告、問い合わせ、その解決方法。"},
         {"Aprende com cada relato respondido e confirmado.",
          "It learns from every report answered and confirmed.",
          "回答・確認された報告ごとに学びます。"},
         {"Resolve relatos parecidos e encaminha o resto.",
          "It solves similar reports and routes the rest.",
          "似た報告を解決し、残りを担当者に回します。"},
         {{{"Impressora do escritório", "Office printer", "事務所のプリンター"},
           {"Senha do sistema", "System password", "システムのパスワード"},
           {"Tablet da linha 1", "Line 1 tablet", "1号ラインのタブレット"},
           {"Leitor de QR", "QR reader", "QRリーダー"},
           {"Relato de peça com defeito", "Defective part report", "不良品の報告"},
           {"TV da recepção", "Reception TV", "受付のテレビ"},
           {"Acesso ao Wi-Fi", "Wi-Fi access", "Wi-Fiの接続"},
           {"Aplicativo no celular", "Phone app", "スマホアプリ"},
           {"Backup dos desenhos", "Drawing backups", "図面のバックアップ"},
           {"Relógio de ponto parado", "Time clock stopped", "タイムカードの停止"}}}},
    }};
    return table;
}

const std::array<Text, 12> &aspects()
{
    static const std::array<Text, 12> table{{
        {"como conferir", "how to check", "確認方法"},
        {"erro comum", "common mistake", "よくある間違い"},
        {"quem aprova", "who approves", "承認者"},
        {"passo a passo", "step by step", "手順"},
        {"prazo típico", "typical lead time", "標準の期間"},
        {"custo de referência", "reference cost", "参考コスト"},
        {"exceção aceita", "accepted exception", "認められた例外"},
        {"lição de um relato", "lesson from a report", "報告からの教訓"},
        {"regra da casa", "house rule", "社内ルール"},
        {"contato responsável", "person in charge", "担当者"},
        {"checklist", "checklist", "チェックリスト"},
        {"dúvida frequente", "frequent question", "よくある質問"},
    }};
    return table;
}

const std::array<Text, 4> &contexts()
{
    static const std::array<Text, 4> table{{
        {"turno da manhã", "morning shift", "朝番"},
        {"pedido urgente", "rush order", "急ぎの注文"},
        {"cliente novo", "new client", "新規顧客"},
        {"fim de mês", "month end", "月末"},
    }};
    return table;
}

enum class Lang { pt, en, ja };

Lang langOf(const QString &code)
{
    if (code == u"pt")
        return Lang::pt;
    if (code == u"jp" || code == u"ja")
        return Lang::ja;
    return Lang::en;
}

QString textIn(const Text &text, Lang lang)
{
    switch (lang) {
    case Lang::pt:
        return QString::fromUtf8(text.pt);
    case Lang::ja:
        return QString::fromUtf8(text.ja);
    case Lang::en:
        break;
    }
    return QString::fromUtf8(text.en);
}

// A small deterministic generator (splitmix64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    double unit() { return double(next() >> 11) / double(1ull << 53); }

private:
    std::uint64_t m_state;
};

struct Note {
    int vault = 0;
    int level = 0;
    int subject = 0; // hubs and notes
    int serial = 0;  // the note's number within its brain
    int weight = 0;
    qint64 age = 0; // seconds before now
};

struct Graph {
    std::vector<Note> notes;
    std::vector<std::pair<int, int>> links;
    std::vector<std::vector<int>> hubs; // per brain, the hubs' indices
};

const Graph &graph()
{
    static const Graph built = [] {
        Graph g;
        Rng rng(20'260'612);
        const int brains = int(vaults().size());
        g.hubs.resize(std::size_t(brains));
        std::vector<int> roots(static_cast<std::size_t>(brains));
        std::vector<int> serials(static_cast<std::size_t>(brains), 0);
        // Roots and hubs first, interleaved with the first notes so that the order mixes.
        for (int v = 0; v < brains; ++v) {
            roots[std::size_t(v)] = int(g.notes.size());
            g.notes.push_back({v, 2, 0, 0, 600 + rng.below(400), 86'400 * (500 + rng.below(200))});
            for (int h = 0; h < kHubsPerVault; ++h) {
                g.hubs[std::size_t(v)].push_back(int(g.notes.size()));
                g.notes.push_back(
                    {v, 1, h % 10, h, 40 + rng.below(160), 86'400 * qint64(60 + rng.below(400))});
                g.links.emplace_back(roots[std::size_t(v)], int(g.notes.size()) - 1);
            }
        }
        while (int(g.notes.size()) < kNotes) {
            // Brains differ in size: the factory and support learn the most.
            static constexpr std::array<int, 6> shares{28, 16, 14, 12, 10, 20};
            int pick = rng.below(100);
            int v = 0;
            while (pick >= shares[std::size_t(v)]) {
                pick -= shares[std::size_t(v)];
                ++v;
            }
            const int hub = g.hubs[std::size_t(v)][std::size_t(rng.below(kHubsPerVault))];
            const double u = rng.unit();
            const int weight = int(u * u * u * 90);
            const qint64 age = qint64(rng.unit() * rng.unit() * 86'400 * 420) + rng.below(3'600);
            g.notes.push_back(
                {v, 0, g.notes[std::size_t(hub)].subject, serials[std::size_t(v)]++, weight, age});
            g.links.emplace_back(hub, int(g.notes.size()) - 1);
        }
        // Links between notes, mostly inside a brain, to reach the total.
        while (int(g.links.size()) < kLinks) {
            const int a = kHubsPerVault * brains + brains + rng.below(kNotes - 96);
            int b = 0;
            if (rng.below(10) < 8) {
                const int v = g.notes[std::size_t(a)].vault;
                do {
                    b = kHubsPerVault * brains + brains + rng.below(kNotes - 96);
                } while (g.notes[std::size_t(b)].vault != v || b == a);
            } else {
                do {
                    b = kHubsPerVault * brains + brains + rng.below(kNotes - 96);
                } while (b == a);
            }
            g.links.emplace_back(a, b);
        }
        return g;
    }();
    return built;
}

QString titleOf(const Note &note, Lang lang)
{
    const Vault &vault = vaults()[std::size_t(note.vault)];
    if (note.level == 2)
        return textIn(vault.name, lang);
    const QString subject = textIn(vault.subjects[std::size_t(note.subject)], lang);
    if (note.level == 1)
        return subject;
    const int k = note.serial;
    const QString aspect = textIn(aspects()[std::size_t((k / 10) % 12)], lang);
    const QString context = textIn(contexts()[std::size_t((k / 120) % 4)], lang);
    if (lang == Lang::ja)
        return subject + QStringLiteral("：") + aspect + QStringLiteral("（") + context +
               QStringLiteral("）");
    return subject + QStringLiteral(": ") + aspect + QStringLiteral(" · ") + context;
}

QString idOf(int index)
{
    return QStringLiteral("note-%1").arg(index, 4, 10, QLatin1Char('0'));
}

constexpr std::array<const char *, 12> kKinds{
    "new",     "updated",    "read", "confirmed", "approved",    "proposed",
    "retired", "remembered", "cron", "edit_save", "edit_create", "edit_delete"};

bool learning(const QString &kind)
{
    return kind == u"new" || kind == u"edit_create" || kind == u"remembered" || kind == u"proposed";
}

// The server's times are Japan time, as the galaxy's (whatever zone the machine keeps).
QString localText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone(9 * 3'600))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Event n happens at n × 40 s.
QJsonObject eventOf(qint64 n, Lang lang)
{
    const QString kind = QLatin1String(kKinds[std::size_t(n % qint64(kKinds.size()))]);
    Rng rng(std::uint64_t(n) * 7'919 + 13);
    QJsonObject out{{"at", localText(n * kEventEverySec)}, {"kind", kind}};
    if (learning(kind)) {
        const int v = rng.below(int(vaults().size()));
        Note fresh{v, 0, rng.below(10), int(n % 480), 1, 0};
        out.insert("note", QStringLiteral("learned-%1").arg(n));
        out.insert("vault", QLatin1String(vaults()[std::size_t(v)].key));
        out.insert("title", titleOf(fresh, lang));
    } else {
        const int index = rng.below(kNotes);
        const Note &note = graph().notes[std::size_t(index)];
        out.insert("note", idOf(index));
        out.insert("vault", QLatin1String(vaults()[std::size_t(note.vault)].key));
        out.insert("title", titleOf(note, lang));
    }
    return out;
}

QJsonObject todayOf(qint64 nowSec)
{
    // The day of the company's clock: Japan time.
    const QDateTime japan = QDateTime::fromSecsSinceEpoch(nowSec, QTimeZone(9 * 3'600));
    const qint64 midnight =
        QDateTime(japan.date(), QTime(0, 0), japan.timeZone()).toSecsSinceEpoch();
    std::array<int, 6> counts{};
    int total = 0;
    for (qint64 n = midnight / kEventEverySec + 1; n <= nowSec / kEventEverySec; ++n) {
        const QString kind = QLatin1String(kKinds[std::size_t(n % qint64(kKinds.size()))]);
        if (!learning(kind))
            continue;
        Rng rng(std::uint64_t(n) * 7'919 + 13);
        ++counts[std::size_t(rng.below(int(vaults().size())))];
        ++total;
    }
    QJsonObject byVault;
    for (std::size_t v = 0; v < vaults().size(); ++v)
        byVault.insert(QLatin1String(vaults()[v].key), counts[v]);
    return QJsonObject{{"total", total}, {"by_vault", byVault}};
}

} // namespace sample_ai_graph

QJsonObject kSampleAiGraph(const QString &call, const QString &lang, const QString &since,
                           qint64 nowMs)
{
    namespace g = sample_ai_graph;
    const g::Lang in = g::langOf(lang);
    const qint64 nowSec = nowMs / 1000;
    if (call == u"bootstrap") {
        QJsonArray list;
        for (const g::Vault &vault : g::vaults()) {
            list.append(QJsonObject{{"key", QLatin1String(vault.key)},
                                    {"color", QLatin1String(vault.color)},
                                    {"icon", QString::fromUtf8(vault.icon)},
                                    {"name", g::textIn(vault.name, in)},
                                    {"what", g::textIn(vault.what, in)},
                                    {"how", g::textIn(vault.how, in)},
                                    {"use", g::textIn(vault.use, in)}});
        }
        return QJsonObject{{"ok", true}, {"vaults", list}, {"today", g::todayOf(nowSec)}};
    }
    if (call == u"graph") {
        const g::Graph &graph = g::graph();
        QJsonArray nodes;
        for (std::size_t i = 0; i < graph.notes.size(); ++i) {
            const g::Note &note = graph.notes[i];
            nodes.append(QJsonArray{g::idOf(int(i)), note.vault, g::titleOf(note, in), note.weight,
                                    double(nowSec - note.age), note.level});
        }
        QJsonArray links;
        for (const auto &[a, b] : graph.links)
            links.append(QJsonArray{a, b});
        // Two entries the client skips: a note linked to itself, an end past the last note.
        links.append(QJsonArray{3, 3});
        links.append(QJsonArray{0, g::kNotes});
        return QJsonObject{{"ok", true}, {"nodes", nodes}, {"links", links}};
    }
    if (call == u"feed") {
        const qint64 newest = nowSec / g::kEventEverySec;
        qint64 oldest = newest - g::kLastEvents + 1;
        QDateTime cursor = QDateTime::fromString(since, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        cursor.setTimeZone(QTimeZone(9 * 3'600));
        if (cursor.isValid())
            oldest =
                std::max(newest - g::kMaxEvents + 1,
                         (cursor.toSecsSinceEpoch() + g::kEventEverySec - 1) / g::kEventEverySec);
        QJsonArray events;
        for (qint64 n = newest; n >= oldest; --n)
            events.append(g::eventOf(n, in));
        return QJsonObject{{"ok", true},
                           {"now", g::localText(nowSec)},
                           {"events", events},
                           {"today", g::todayOf(nowSec)}};
    }
    return QJsonObject{{"ok", false}, {"error", QStringLiteral("unknown call")}};
}
