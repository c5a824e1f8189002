// The daily report of the chat assistant (Quenra) on the company's web site.
//   GET site_report_page.php[?date=<yyyy-mm-dd>]   one day, counted back from the company's
//       today (a day after it, and any other text, answers today): the key figures, the
//       conversations by language and department, the insight and the conversations (leads,
//       hand-offs, both, the assistant alone; every locale, assigned and not, with and without
//       visitor or company). Three days ago the import failed for an hour (`error`); five days
//       ago nobody wrote (no conversations, no insight, no breakdown); days older than 60 are
//       quiet too.
// Labels follow ui_lang (pt, jp, en).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <iterator>

namespace samplesitereport {

// The order pt, jp, en matters, since the calls of `pick` fill these by position in braces and a
// swap would compile unnoticed.
struct Text {
    const char *pt;
    const char *jp;
    const char *en;
};

QString pick(KSampleLang lang, const Text &text)
{
    return kSamplePick(lang, text.pt, text.jp, text.en);
}

struct Conversation {
    const char *visitor;
    const char *company;
    // May be blank in all three languages; the row then sends an empty summary beside the
    // visitor's first message.
    Text summary;
    const char *firstMessage;
    // `lead` and `handoff` are independent: both, one or neither may be set, and neither means
    // that the assistant was alone.
    bool lead;
    bool handoff;
    // May be empty: the row then sends it empty, while the language count files the conversation
    // under "pt".
    const char *locale;
    int messages;
    const char *assigned;
    const char *time;
};

// A day shows a run of neighbours from this list, wrapping round at its end, so the order decides
// what appears together. Up to seven are shown, the length of the list; with fewer rows a
// conversation could appear twice on one day.
const Conversation kConversations[] = {
    {"Marcos Teixeira",
     "Construtora Alfa",
     {"Pediu orçamento de 40 guarda-corpos galvanizados para entrega em março",
      "亜鉛めっき手すり40本の見積依頼（3月納品）",
      "Asked for a quote for 40 galvanised guard rails, delivery in March"},
     "Bom dia, vocês fazem guarda-corpo galvanizado?",
     true,
     true,
     "pt",
     14,
     "Carla Mendes",
     "08:12:40"},
    {"Yuki Morita",
     "Nakamura Foods",
     {"Quer visitar a fábrica para conhecer a linha de solda robotizada",
      "ロボット溶接ラインの工場見学を希望",
      "Wants to visit the works to see the robot welding line"},
     "工場見学は可能ですか？",
     true,
     false,
     "ja",
     9,
     "",
     "09:05:33"},
    {"",
     "",
     {"Perguntou o horário de atendimento e o endereço da fábrica",
      "営業時間と工場の住所の問い合わせ", "Asked for the opening hours and the works' address"},
     "Qual o horário de vocês?",
     false,
     false,
     "pt",
     4,
     "",
     "10:41:02"},
    {"Daniel Price",
     "",
     {"", "", ""},
     "Do you ship steel brackets to Nagoya? I need 200 pieces.",
     false,
     true,
     "en",
     7,
     "Kenji Sato",
     "11:18:59"},
    {"",
     "Velmar Parts",
     {"Segunda via de nota fiscal; o assistente enviou o link do portal",
      "請求書の再発行。アシスタントがポータルのリンクを案内",
      "A copy of an invoice; the assistant sent the portal link"},
     "",
     false,
     false,
     "",
     5,
     "",
     "13:02:17"},
    {"Lucía Gómez",
     "Metalúrgica Andina",
     {"Interessada em representar a empresa no Peru", "ペルーでの代理店契約に関心",
      "Interested in representing the company in Peru"},
     "Hola, ¿buscan distribuidores en Perú?",
     true,
     false,
     "es",
     11,
     "Ana Lima",
     "15:47:08"},
    {"Paulo Ramos",
     "",
     {"Reclamou de atraso na entrega do pedido 2025-118; encaminhado à logística",
      "注文2025-118の納期遅延の苦情。物流へ引き継ぎ",
      "Complained of a late delivery of order 2025-118; passed to logistics"},
     "Meu pedido ainda não chegou",
     false,
     true,
     "pt",
     18,
     "Tomás Ribeiro",
     "16:30:45"},
};

// Sent with each answer, quiet days included, since `empty` is needed just then.
QJsonObject labels(KSampleLang lang)
{
    return {
        {"title", pick(lang, {"Atendimento do site", "サイト接客レポート", "Website chat"})},
        {"subtitle", pick(lang, {"O dia do assistente Quenra no site da empresa",
                                 "会社サイトのアシスタント「Quenra」の1日",
                                 "A day of the Quenra assistant on the company's web site"})},
        {"quick_today", pick(lang, {"Hoje", "今日", "Today"})},
        {"quick_yesterday", pick(lang, {"Ontem", "昨日", "Yesterday"})},
        {"kpi_total", pick(lang, {"Conversas", "会話", "Conversations"})},
        {"kpi_leads", pick(lang, {"Leads", "リード", "Leads"})},
        {"kpi_handoffs", pick(lang, {"Passadas à equipe", "担当者へ引き継ぎ", "Handed off"})},
        {"kpi_ai_only", pick(lang, {"Só o assistente", "アシスタントのみ", "Assistant alone"})},
        {"insight", pick(lang, {"Destaque do dia", "今日のポイント", "Insight of the day"})},
        {"languages", pick(lang, {"Idiomas", "言語", "Languages"})},
        {"departments", pick(lang, {"Departamentos", "部署", "Departments"})},
        {"conversations", pick(lang, {"Conversas", "会話一覧", "Conversations"})},
        {"tag_lead", pick(lang, {"Lead", "リード", "Lead"})},
        {"tag_handoff", pick(lang, {"Equipe", "引き継ぎ", "Handed off"})},
        {"tag_quenra", pick(lang, {"Só Quenra", "Quenraのみ", "Quenra alone"})},
        {"messages", pick(lang, {"mensagens", "件のメッセージ", "messages"})},
        {"empty", pick(lang, {"Nenhuma conversa neste dia", "この日の会話はありません",
                              "No conversations on this day"})},
    };
}

// The same form that the `date` parameter is read in, so `today` and `yesterday` from the answer
// can be sent back as they are.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Whole percent, rounded down: 2 of 3 gives 66%. The test on `total` keeps a day without
// conversations from dividing by zero.
QString rate(int part, int total)
{
    return total > 0 ? QString::number(part * 100 / total) + u'%' : QStringLiteral("0%");
}

const KSampleRoute kSiteReport(
    "GET", "/api/mobile/brisel/v1/site_report_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Must stay first, so that a refused request ends before any of the report is built.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        const QDate today = kSampleCompanyToday();
        // A missing or malformed date gives an invalid QDate, not an error, and the next test
        // turns it into today.
        QDate day = QDate::fromString(request.queryValue(QStringLiteral("date")),
                                      QStringLiteral("yyyy-MM-dd"));
        // Capping at today keeps `back` at 0 or more, which the index into `kConversations` and
        // the ids rely on.
        if (!day.isValid() || day > today)
            day = today;
        const qint64 back = day.daysTo(today);
        // A quiet day takes the same path with `shown` at 0: the loop does not run, and the answer
        // keeps its keys with zeros, empty lists and an empty insight.
        const bool quiet = back == 5 || back > 60;

        // Today is still under way: only the morning's conversations.
        const int shown = quiet ? 0 : back == 0 ? 3 : 4 + int((back * 3) % 4);
        // The number shown follows a fixed pattern from 4 to 7 on past days, so the same distance
        // from today always gives the same count: 7 yesterday, 6 two days ago, 5 three days ago, 4
        // four days ago.
        QJsonArray conversations;
        int leads = 0;
        int handoffs = 0;
        int alone = 0;
        QHash<QString, int> byLang;
        QHash<QString, int> byDept;
        for (int i = 0; i < shown; ++i) {
            // Yesterday starts at the second row, and its seventh conversation wraps round to the
            // first: (6 + 1) % 7 = 0.
            const Conversation &c = kConversations[(i + back) % std::size(kConversations)];
            const bool aiOnly = !c.lead && !c.handoff;
            // A conversation that is both counts in both figures, so the three can exceed the
            // total. Today's three give 2 leads, 1 hand-off and 1 alone, or 66%, 33% and 33%.
            leads += c.lead ? 1 : 0;
            handoffs += c.handoff ? 1 : 0;
            alone += aiOnly ? 1 : 0;
            const QString locale = QString::fromLatin1(c.locale);
            byLang[locale.isEmpty() ? QStringLiteral("pt") : locale] += 1;
            // Each conversation gets one department: a lead goes to sales even if it was handed
            // off, so, unlike the figures above, these counts add up to the total.
            const QString dept = c.lead      ? pick(lang, {"Comercial", "営業", "Sales"})
                                 : c.handoff ? pick(lang, {"Logística", "物流", "Logistics"})
                                             : pick(lang, {"Atendimento", "窓口", "Front desk"});
            byDept[dept] += 1;
            // Ten ids are set aside per day and at most seven are used, so no two days share one:
            // yesterday's third is 4100 + 10 + 2 = 4112.
            QJsonObject row{{"id", 4100 + int(back) * 10 + i},
                            {"visitor", QString::fromUtf8(c.visitor)},
                            {"company", QString::fromUtf8(c.company)},
                            {"summary", pick(lang, c.summary)},
                            {"first_message", QString::fromUtf8(c.firstMessage)},
                            {"is_lead", c.lead},
                            {"is_handoff", c.handoff},
                            {"ai_only", aiOnly},
                            {"locale", locale},
                            {"messages", c.messages},
                            {"assigned", QString::fromUtf8(c.assigned)},
                            {"created_at", dayText(day) + u' ' + QString::fromLatin1(c.time)}};
            conversations.append(row);
        }
        QJsonArray langs;
        // A fixed order, as QHash gives none to rely on. A locale added to `kConversations` but
        // not here would count in the total and be missing from this breakdown.
        for (const char *code : {"pt", "ja", "en", "es"}) {
            if (byLang.value(QString::fromLatin1(code)) > 0)
                langs.append(QJsonObject{{"key", QString::fromLatin1(code)},
                                         {"count", byLang.value(QString::fromLatin1(code))}});
        }
        QJsonArray depts;
        // Sorted to keep the order the same from call to call. The names are already translated,
        // so the order can differ between languages.
        QStringList names = byDept.keys();
        names.sort();
        for (const QString &name : names)
            depts.append(QJsonObject{{"key", name}, {"count", byDept.value(name)}});

        // The insight is one fixed text for the days that are not quiet, not drawn from the
        // figures. The error three days back comes along with that day's five conversations and
        // does not replace them.
        QJsonObject answer{
            {"date", dayText(day)},
            {"today", dayText(today)},
            {"yesterday", dayText(today.addDays(-1))},
            {"labels", labels(lang)},
            {"kpis", QJsonObject{{"total", shown},
                                 {"leads", leads},
                                 {"lead_rate", rate(leads, shown)},
                                 {"handoffs", handoffs},
                                 {"handoff_rate", rate(handoffs, shown)},
                                 {"ai_only", alone},
                                 {"ai_rate", rate(alone, shown)}}},
            {"error", back == 3
                          ? pick(lang, {"A importação das conversas das 14h às 15h falhou; os "
                                        "números do dia podem estar incompletos.",
                                        "14時〜15時の会話の取り込みに失敗しました。当日の数値は不完"
                                        "全な可能性があります。",
                                        "The import of the conversations from 2 to 3 pm failed; "
                                        "the day's figures may be incomplete."})
                          : QString()},
            {"insight",
             quiet ? QString()
                   : pick(lang, {"Os pedidos de orçamento vieram de construtoras e pediram prazo "
                                 "curto.\nDuas conversas em outro idioma foram passadas à equipe "
                                 "comercial.",
                                 "見積依頼は建設会社からで、短納期の要望が中心でした。\n外国語の会"
                                 "話2件を営業へ引き継ぎました。",
                                 "The quote requests came from builders and asked for short lead "
                                 "times.\nTwo conversations in another language went to the sales "
                                 "team."})},
            {"by_lang", langs},
            {"by_dept", depts},
            {"conversations", conversations},
            {"web_url", QStringLiteral("https://") + request.host() +
                            QStringLiteral("/modules/quenra/report.php?date=") + dayText(day)}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplesitereport
