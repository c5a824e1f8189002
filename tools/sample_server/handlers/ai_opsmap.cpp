// The sample company's AI operations map, screen "opsmap" of ai_screens_page.php:
//   call=map    about 90 nodes in seven layers (a root each; ok, warn, off and one "error";
//               labels as texts or {"pt", "en", "jp"} maps; descriptions in the asked
//               language; values with units, meta maps, in-use nodes), links of kinds tree,
//               fallback, pin and flow, and the offline list
//   call=live   from the wall clock: an event every 1.5 s with a stable key ("ev-<n>"), every
//               tenth big, kinds across the whole table plus "ops_done" and an unknown "xyz",
//               paths through two to five layers (one through an id the map lacks); the last
//               40 events (labels in the asked language), the 15-minute total, the state
//               (thinking nodes, the cascade's accounts, resolver, delegated agents, VELIA),
//               counts, 30 histogram bars and hist_big
#include "handlers/ai_opsmap.h"

#include <QJsonArray>
#include <QStringList>

#include <array>

namespace {

// Builds two JSON answers from fixed tables and the clock, keeping no state between calls: the map
// of nodes and links, and the live feed whose events run across that map. Both read layers(), so
// the ids in an event's path are ids of the map, except for one extra entry in some paths. An
// event depends only on its number and the language, and the number is the time divided by the
// event interval; two calls close together therefore give the same keys and contents for the
// events they share. Each entry point reduces the language with langOf before handing it to the
// helpers.
constexpr qint64 kEventEveryMs = 1'500;
constexpr int kLastEvents = 40;
// Fifteen minutes hold 600 events at one every 1.5 s. The histogram covers the same span, since
// its 30 bars stand for 20 events (30 s) each; a change to one of these constants has to keep the
// three in step.
constexpr qint64 kWindowMs = 15 * 60 * 1'000;
constexpr int kHistBars = 30;

// The ids in `others` are what pathOf picks from, and kDescs, the fallback links and the in-use
// test compare with them as plain text, so a renamed id has to change in all those places.
struct Layer {
    const char *level;
    const char *rootPt;
    const char *rootEn;
    const char *rootJp;
    QStringList others;
};

QJsonObject label(const QString &pt, const QString &en, const QString &jp = QString())
{
    // The Japanese key is left out rather than sent empty; nodeOf relies on this and gives two
    // languages only.
    QJsonObject out{{"pt", pt}, {"en", en}};
    if (!jp.isEmpty())
        out.insert("jp", jp);
    return out;
}

// "jp" for Japanese however it is asked, "pt" or "en" as they are, English otherwise.
QString langOf(const QString &asked)
{
    // The result doubles as the key written by label() and the value tested by pick3, which is
    // "jp" and not "ja".
    if (asked == u"ja" || asked == u"jp")
        return QStringLiteral("jp");
    if (asked == u"pt")
        return asked;
    return QStringLiteral("en");
}

// The text of a language out of three.
QString pick3(const QString &lang, const char *pt, const char *en, const char *jp)
{
    // The tables hold UTF-8 bytes, hence the explicit decoding.
    return QString::fromUtf8(lang == u"pt" ? pt : lang == u"jp" ? jp : en);
}

// Descriptions of the nodes that carry one: id, pt, en, jp.
struct Desc {
    const char *id;
    const char *pt;
    const char *en;
    const char *jp;
};
// Matched by exact id in nodeOf; a node without a row here gets no "desc" key at all. The array
// size is part of the type, so a new row needs it raised.
constexpr std::array<Desc, 8> kDescs{{
    {"chat_server", "Servidor de chat e cascata de contas",
     "Chat server and the cascade of accounts", "チャットサーバーとアカウントのカスケード"},
    {"resolver", "Resolve os relatos abertos e responde a quem relatou",
     "Resolves the open reports and answers whoever filed them",
     "未解決の報告を処理し、報告者に回答します"},
    {"rag", "Busca nos documentos da empresa antes de cada resposta",
     "Searches the company's documents before every answer", "回答の前に社内文書を検索します"},
    {"engine_tamsel", "Conta da vez na cascata", "The cascade's account on duty",
     "カスケードで現在担当中のアカウント"},
    {"learner", "Aprende regras novas com as conversas da semana",
     "Learns new rules from the week's conversations", "今週の会話から新しいルールを学習します"},
    {"ocr_inbox", "Notas fiscais e pedidos lidos por OCR", "Invoices and orders read by OCR",
     "OCRで読み取った請求書と注文"},
    {"tvs", "Telas da recepção, da fábrica e do escritório",
     "Screens in the reception, the factory and the office", "受付・工場・事務所の画面"},
    {"delegate_1", "Agente delegado no servidor de builds", "Delegated agent on the build server",
     "ビルドサーバー上の委任エージェント"},
}};

// The order of the layers and of the ids is part of the data. pathOf addresses layers by position
// (0 is the inputs, 6 the outputs), and the map numbers the nodes straight through the table, so
// an id inserted in the middle shifts the status, value and label form of every node after it.
const std::array<Layer, 7> &layers()
{
    // Built on the first call and then shared by reference; the QStringList members keep it from
    // being constexpr like kDescs.
    static const std::array<Layer, 7> table{{
        {"situation",
         "Entradas",
         "Inputs",
         "入力",
         {"chat_app", "chat_web", "report_form", "report_mail", "ocr_inbox", "cron_nightly",
          "tv_wall", "push_in", "calendar_hook", "stock_qr", "help_call", "whatsapp"}},
        {"engine",
         "Motores",
         "Engines",
         "エンジン",
         {"chat_server", "engine_contact", "engine_tamsel", "engine_orlun", "engine_quillmind",
          "engine_codex", "engine_velia", "router", "rate_guard", "cache"}},
        {"brain",
         "Cérebro",
         "Brain",
         "頭脳",
         {"rules_official", "rules_learned", "learner", "auditor", "proposals", "retired_rules",
          "brain_health", "brain_cron", "sources"}},
        {"context",
         "Contexto",
         "Context",
         "コンテキスト",
         {"rag", "memory", "personal_brain", "persona", "user_profile", "collections",
          "dxf_profiles", "quote_cases", "chunks", "notes", "people", "items", "calendar_ctx",
          "stock_ctx"}},
        {"agents",
         "Agents",
         "Agents",
         "エージェント",
         {"resolver", "ops_agent", "pellix", "orvesto", "delegate_1", "delegate_2", "delegate_3",
          "delegate_4", "persona_sales", "persona_factory", "persona_finance", "velia_bg",
          "ops_queue", "ops_slots", "ops_host"}},
        {"capabilities",
         "Capacidades",
         "Capabilities",
         "機能",
         {"tools", "permissions", "vision", "emulator", "builds", "write_actions", "chat_allowlist",
          "router_groups", "licence", "skills", "models", "accounts"}},
        {"result",
         "Saídas",
         "Outputs",
         "出力",
         {"report_answered", "velchat", "push_out", "tvs", "news", "mail_out", "calendar_out",
          "stock_out", "tickets_out"}},
    }};
    return table;
}

// Turns an id into a readable label: "engine_tamsel" becomes "Engine tamsel".
QString pretty(const QString &id)
{
    QString text = id;
    text.replace(u'_', u' ');
    // An empty text has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Everything but the id, level and description follows from `index`, the node's running number
// without the roots. Index 5, for example, has a plain label, status "off", value 1234 * 6 = 7404
// and unit "itens".
QJsonObject nodeOf(const QString &id, const char *level, int index, const QString &lang)
{
    QJsonObject node{{"id", id}, {"level", level}};
    // Every third label comes as a map of languages, the others as plain text.
    if (index % 3 == 0)
        node.insert("label", label(pretty(id), pretty(id)));
    else
        node.insert("label", pretty(id));
    // The third of each four nodes warns, unless the next test replaces its status.
    static const std::array<const char *, 4> kStatuses{"ok", "ok", "warn", "ok"};
    node.insert("status", kStatuses[std::size_t(index) % kStatuses.size()]);
    // Has to come after the insert above, because inserting under the same key replaces the value:
    // index 26 is first "warn", then "off". The same test sets "estado" in the meta map below, so
    // both change together.
    if (index % 7 == 5)
        node.insert("status", "off");
    // Three shapes of value: a number with a unit, a text such as "2/8" for index 2, and no value
    // for the remaining half of the nodes.
    if (index % 4 == 1) {
        node.insert("value", 1234 * (index + 1));
        node.insert("unit", index % 8 == 1 ? "chunks" : "itens");
    } else if (index % 4 == 2) {
        node.insert("value", QStringLiteral("%1/%2").arg(index % 5).arg(8));
    }
    node.insert("meta", QJsonObject{{"chat_24h", 40 + index * 3},
                                    {"falhas_24h", index % 4},
                                    {"estado", index % 7 == 5 ? "off" : "online"}});
    // Ids are unique in kDescs, so at most one row matches.
    for (const Desc &desc : kDescs) {
        if (id == QLatin1String(desc.id))
            node.insert("desc", pick3(lang, desc.pt, desc.en, desc.jp));
    }
    return node;
}

// The event kinds of the feed, in turn.
const QStringList &kinds()
{
    // "chat" and "resolver" stand here twice, so they come up twice in each round of 20 events,
    // and the counts of the live answer add up both places.
    static const QStringList list{"chat",     "velia",  "ocr",     "report_in", "resolver",
                                  "resolved", "pellix", "aviso",   "push",      "learn",
                                  "audit",    "brain",  "release", "ops_start", "ops_done",
                                  "cron",     "tv",     "xyz",     "chat",      "resolver"};
    return list;
}

// The path of event n: from an input through two to five layers, ending in an output.
QJsonArray pathOf(qint64 n)
{
    // Picks depend on n alone, which keeps a path the same in every call that includes the event.
    // Event 7 has length 2 + 3 = 5 and gives chat_web, chat_server, delegate_3, people, stock_out.
    const std::array<Layer, 7> &all = layers();
    const int length = 2 + int(n % 4);
    QJsonArray path;
    const auto pick = [&](std::size_t layer, qint64 salt) {
        const QStringList &others = all[layer].others;
        // Multiplying by 7 moves consecutive events to different ids, and the salt separates the
        // steps within one path. n must not be negative, or the remainder would be a negative list
        // index.
        return others.at(int((n * 7 + salt) % others.size()));
    };
    path.append(pick(0, 0));
    static const std::array<std::size_t, 5> kThrough{1, 4, 3, 5, 2};
    // The input and the output take two of the places, so a length of 2 skips this loop and 5 runs
    // it three times, through layers 1, 4 and 3.
    for (int i = 1; i < length - 1; ++i)
        path.append(pick(kThrough[std::size_t(i - 1)], i));
    // This id is in no layer, so the client meets a path with a node it can't find. It is added on
    // top of the computed length.
    if (n % 23 == 11)
        path.append(QStringLiteral("retired_engine"));
    path.append(pick(6, 3));
    return path;
}

// Event 10, for example, is "ev-10" at 15.0 s with kind "audit", is big, has no "n" and carries
// the stock label.
QJsonObject eventOf(qint64 n, const QString &lang)
{
    const QString kind = kinds().at(int(n % kinds().size()));
    QJsonObject event{{"k", QStringLiteral("ev-%1").arg(n)},
                      {"t", double(n * kEventEveryMs) / 1000.0},
                      {"path", pathOf(n)},
                      {"kind", kind}};
    if (n % 10 == 0)
        event.insert("big", 1);
    // As n is a multiple of three here, the result is either 1 or 4.
    if (n % 3 == 0)
        event.insert("n", int(1 + n % 6));
    static const std::array<std::array<const char *, 3>, 7> kLabels{{
        {"Pedido #4821", "Order #4821", "注文 #4821"},
        {"Relato #1042", "Report #1042", "報告 #1042"},
        {"NF 2024-118", "Invoice 2024-118", "請求書 2024-118"},
        {"Build 57", "Build 57", "ビルド 57"},
        {"Linha 3", "Line 3", "3号ライン"},
        {"Estoque A-12", "Stock A-12", "在庫 A-12"},
        {"TV recepção", "Reception TV", "受付テレビ"},
    }};
    if (n % 2 == 0) {
        // Only even events have a label; halving n first lets them go through the seven texts in
        // table order, with event 14 back at the first.
        const auto &texts = kLabels[std::size_t(n / 2 % qint64(kLabels.size()))];
        event.insert("lbl", pick3(lang, texts[0], texts[1], texts[2]));
    }
    return event;
}

} // namespace

// Walks the layers once, adding each root before its nodes, then adds the links that cross layers.
// The 7 roots and 81 other nodes make 88.
QJsonObject kSampleAiOpsMap(const QString &askedLang)
{
    const QString lang = langOf(askedLang);
    QJsonArray nodes;
    QJsonArray links;
    // Runs on across the layers and isn't raised for roots, as nodeOf derives its variety from it.
    int index = 0;
    QString previousRoot;
    for (const Layer &layer : layers()) {
        const QString root = QStringLiteral("root_") + layer.level;
        nodes.append(QJsonObject{{"id", root},
                                 {"level", layer.level},
                                 {"kind", "root"},
                                 {"label", label(layer.rootPt, layer.rootEn, layer.rootJp)},
                                 {"status", "ok"}});
        // Chains the roots in table order; the first has no predecessor.
        if (!previousRoot.isEmpty())
            links.append(QJsonObject{{"source", previousRoot}, {"target", root}, {"kind", "flow"}});
        previousRoot = root;
        for (const QString &id : layer.others) {
            QJsonObject node = nodeOf(id, layer.level, index++, lang);
            // The same three ids that the live answer names as thinking.
            if (id == u"engine_tamsel" || id == u"resolver" || id == u"rag")
                node.insert("in_use", true);
            // Replaces the status nodeOf computed, so it must come before the node is appended:
            // the array takes a copy.
            if (id == u"engine_orlun")
                node.insert("status", "error");
            nodes.append(node);
            // The links from a root to its nodes carry no "kind", unlike all the others.
            links.append(QJsonObject{{"source", root}, {"target", id}});
        }
    }
    // One chain through six engines, in the order in which the live cascade lists its accounts.
    static const std::array<std::pair<const char *, const char *>, 5> kFallbacks{{
        {"engine_contact", "engine_tamsel"},
        {"engine_tamsel", "engine_orlun"},
        {"engine_orlun", "engine_quillmind"},
        {"engine_quillmind", "engine_codex"},
        {"engine_codex", "engine_velia"},
    }};
    for (const auto &[source, target] : kFallbacks)
        links.append(QJsonObject{{"source", source}, {"target", target}, {"kind", "fallback"}});
    links.append(QJsonObject{{"source", "router"}, {"target", "engine_codex"}, {"kind", "pin"}});
    links.append(
        QJsonObject{{"source", "resolver"}, {"target", "report_answered"}, {"kind", "flow"}});
    // No node has the target's id: a link with a missing end for the client to handle.
    links.append(QJsonObject{{"source", "ops_agent"}, {"target", "gone_node"}, {"kind", "flow"}});
    return QJsonObject{{"ok", true},
                       {"nodes", nodes},
                       {"links", links},
                       {"offline", QJsonArray{"delegate_4", "emulator"}}};
}

QJsonObject kSampleAiOpsLive(qint64 nowMs, const QString &askedLang)
{
    const QString lang = langOf(askedLang);
    // The number of the latest event. The loop starts 39 before it, so `nowMs` has to be at least
    // 58,500 for the first number not to be negative.
    const qint64 newest = nowMs / kEventEveryMs;
    QJsonArray events;
    for (qint64 n = newest - kLastEvents + 1; n <= newest; ++n)
        events.append(eventOf(n, lang));
    QJsonArray hist;
    QJsonArray histBig;
    for (int i = 0; i < kHistBars; ++i) {
        // Counts 30 s spans since the epoch, the last bar being the current one. As heights follow
        // from this number, a bar keeps its height while it moves left. They are computed, not
        // counted from the events: bucket 100 gives 14 + 3700 % 9 = 15.
        const qint64 bucket = newest / 20 - (kHistBars - 1 - i);
        hist.append(int(14 + (bucket * 37) % 9));
        histBig.append(int((bucket * 11) % 3 == 0 ? 1 : 0));
    }
    const double now = double(nowMs) / 1000.0;
    const auto account = [](const char *engine, const char *text, bool exhausted) {
        return QJsonObject{{"engine_id", engine}, {"label", text}, {"exhausted", exhausted}};
    };
    // `ago` is in seconds. The start moves along with the clock, so each agent shows the same
    // running time in every call, 90 minutes for the one with 5'400.
    const auto agent = [&](const char *name, const char *model, double ago) {
        return QJsonObject{{"name", name}, {"model", model}, {"started", now - ago}};
    };
    // The engine names here lack the "engine_" prefix of the map's ids, while "thinking" uses the
    // ids themselves.
    const QJsonObject state{
        {"thinking", QJsonArray{"engine_tamsel", newest % 2 == 0 ? "resolver" : "rag"}},
        {"cascade",
         QJsonObject{{"in_use", "tamsel"},
                     {"accounts", QJsonArray{account("contact", "Claude Contact Velmar", true),
                                             account("tamsel", "Claude Tamsel Velmar", false),
                                             account("orlun", "Orlun", false),
                                             account("quillmind", "Quillmind Velmar", false),
                                             account("codex", "Codex", false)}}}},
        {"resolver", QJsonObject{{"working", QJsonArray{"rel-1042", "rel-1047"}},
                                 {"workers", 4},
                                 {"queue", 3},
                                 {"today", 17}}},
        {"ops", QJsonObject{{"running", QJsonArray{agent("delegate_1", "tamsel-large", 95),
                                                   agent("delegate_3", "orlun-mini", 2'460),
                                                   agent("ops_host", "codex", 5'400)}},
                            {"today", 9}}},
        {"velia", QJsonObject{{"vibe_runs", 2}, {"gpu", 63}}},
    };
    QJsonObject counts;
    int i = 0;
    // Adds to the value already there, because a repeated kind would otherwise lose its first
    // share: "chat" gets 12 at place 0 and 23 at place 18, 35 in all.
    for (const QString &kind : kinds())
        counts.insert(kind, counts.value(kind).toInt() + 12 + (i++ * 7) % 23);
    return QJsonObject{
        {"ok", true},         {"events", events}, {"total", int(kWindowMs / kEventEveryMs)},
        {"state", state},     {"counts", counts}, {"hist", hist},
        {"hist_big", histBig}};
}
