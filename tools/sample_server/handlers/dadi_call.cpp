// The floor's help call: GET /api/mobile/v1/call.php gives the call's options (the plain call
// screen's choices, the wizard's texts and reasons) in the floor language (X-Dadi-Lang), with
// action=catalog the wizard's catalog (callers, places with their zones, other sources,
// suggestions, whom to call) in that language; POST files a call from a form or a JSON body and
// answers {"ok":true,"id":N}; it refuses a call without a reason or a place, and a second call of
// the same caller within 30 s ("cooldown").
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// Answers the call screens with built-in data and keeps a little state to refuse a caller who
// repeats too soon. Both routes run kSampleAuthorized first and take the language from a header
// through callLang. The GET route builds its JSON for each request: callOptions joins the plain
// screen's lists with wizardStrings and wizardReasons, while wizardCatalog composes its entries
// with person and source. The POST route reads its body through callFields, checks it, then writes
// the caller's last call time and a running number to server.state().
KSampleLang callLang(const KLocalHttpRequest &request)
{
    return kSampleLangOf(QString::fromLatin1(request.header("X-Dadi-Lang")));
}

/// The posted fields, from a URL-encoded form or a JSON object.
QHash<QString, QString> callFields(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    // JSON is tried first, whatever the content type says. A body that doesn't parse, or whose top
    // level is an array, is read as a form instead.
    const QJsonDocument json = QJsonDocument::fromJson(request.body);
    if (json.isObject()) {
        const QJsonObject object = json.object();
        // toVariant() lets numbers and booleans through as text: 42 becomes "42", where
        // QJsonValue::toString() would give an empty string. A null, a nested object or an array
        // ends up empty, so a required field sent that way counts as blank.
        for (auto it = object.begin(); it != object.end(); ++it)
            fields.insert(it.key(), it.value().toVariant().toString());
        return fields;
    }
    QByteArray body = request.body;
    // In a form body "+" stands for a space, but QUrlQuery leaves it as it is. The swap has to
    // come before decoding: "a+b%2Bc" becomes "a b%2Bc" and then "a b+c", whereas swapping
    // afterwards would also lose the real plus sign.
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

/// The wizard's 45 texts.
QJsonObject wizardStrings(KSampleLang lang)
{
    // Each row is the key, then Portuguese, Japanese and English. "{name}" in sent_to goes out
    // unfilled in all three, so a changed translation must keep it.
    static const KSampleText texts[] = {
        {"title", "Chamar ajuda", "応援を呼ぶ", "Call for help"},
        {"subtitle_v2", "Quem chama, onde, para quem e por quê", "誰が・どこで・誰に・なぜ",
         "Who calls, where, whom and why"},
        {"subtitle", "Chamado rápido para a equipe", "チームへのクイック呼び出し",
         "Quick call to the team"},
        {"cancel", "Fechar", "閉じる", "Close"},
        {"step_caller", "Quem chama", "呼ぶ人", "Caller"},
        {"step_place", "Local", "場所", "Place"},
        {"step_target", "Para quem", "呼ぶ相手", "Whom"},
        {"step_review", "Motivo", "理由", "Reason"},
        {"caller", "Quem está chamando?", "呼んでいるのは誰ですか？", "Who is calling?"},
        {"caller_help", "Escolha seu nome na lista.", "一覧から自分の名前を選んでください。",
         "Pick your name from the list."},
        {"search_caller", "Buscar pessoa", "人を検索", "Search people"},
        {"you", "você", "あなた", "you"},
        {"place", "Onde precisa de ajuda?", "どこで応援が必要ですか？", "Where is help needed?"},
        {"place_help", "Escolha o local ou a zona.", "場所またはゾーンを選んでください。",
         "Choose the place or the zone."},
        {"search_place", "Buscar local, zona ou código", "場所・ゾーン・コードを検索",
         "Search place, zone or code"},
        {"suggested", "Sugeridos", "おすすめ", "Suggested"},
        {"all_places", "Todos os locais", "すべての場所", "All places"},
        {"zones", "zonas", "ゾーン", "zones"},
        {"whole_place", "Local inteiro", "場所全体", "Whole place"},
        {"other_place_ph", "Descreva o local", "場所を入力", "Describe the place"},
        {"select_target", "Para quem vai o chamado?", "誰を呼びますか？", "Whom should we call?"},
        {"search", "Buscar pessoa ou setor", "人または部署を検索", "Search person or department"},
        {"boss", "Chefia", "上長", "Boss"},
        {"departments", "Setores", "部署", "Departments"},
        {"people", "Pessoas", "人", "People"},
        {"no_targets", "Ninguém disponível para chamar.", "呼べる相手がいません。",
         "Nobody available to call."},
        {"no_results", "Nada encontrado.", "見つかりませんでした。", "Nothing found."},
        {"confirm_title", "Por que você está chamando?", "呼ぶ理由は？", "Why are you calling?"},
        {"note", "Escolha o motivo", "理由を選んでください", "Choose the reason"},
        {"summary", "Resumo", "概要", "Summary"},
        {"location", "Local", "場所", "Place"},
        {"called_to", "Chamando", "呼ぶ相手", "Calling"},
        {"reason_label", "Motivo", "理由", "Reason"},
        {"pending", "A escolher", "未選択", "To choose"},
        {"next", "Avançar", "次へ", "Next"},
        {"back", "Voltar", "戻る", "Back"},
        {"confirm", "Chamar agora", "今すぐ呼ぶ", "Call now"},
        {"sending", "Aguarde, enviando…", "送信中…", "Please wait, sending…"},
        {"loading", "Carregando…", "読み込み中…", "Loading…"},
        {"load_error", "Não foi possível carregar.", "読み込めませんでした。", "Unable to load."},
        {"retry", "Tentar de novo", "再試行", "Try again"},
        {"error", "Não foi possível enviar o chamado.", "呼び出しを送信できませんでした。",
         "The call could not be sent."},
        {"choose_place", "Escolha um local válido.", "有効な場所を選んでください。",
         "Choose a valid place."},
        {"sent_to", "Chamado enviado para {name}", "{name} さんに呼び出しを送信しました",
         "Call sent to {name}"},
        {"closing", "Esta janela fecha sozinha.", "この画面は自動で閉じます。",
         "This window closes by itself."},
    };
    QJsonObject strings;
    for (const KSampleText &text : texts)
        strings.insert(QString::fromLatin1(text.key), kSamplePick(lang, text.pt, text.ja, text.en));
    return strings;
}

// The reasons go out as an array, so the client gets them in the order of the table, urgent first.
// Only the label changes with the language. dadiCallCreate tests message_tag just for being blank,
// not against these keys, so a new row needs no change there.
QJsonArray wizardReasons(KSampleLang lang)
{
    struct Reason {
        const char *key;
        const char *icon;
        const char *pt;
        const char *ja;
        const char *en;
    };
    static const Reason reasons[] = {
        {"urgent", "fa-triangle-exclamation", "Urgente", "緊急", "Urgent"},
        {"equipment", "fa-gears", "Equipamento", "設備", "Equipment"},
        {"material", "fa-boxes-stacked", "Material", "材料", "Material"},
        {"quality", "fa-clipboard-check", "Qualidade", "品質", "Quality"},
        {"come_here", "fa-person-walking", "Venha até aqui", "来てください", "Come here"},
        {"assistance", "fa-hands-helping", "Preciso de apoio", "手伝ってください", "Need a hand"},
    };
    QJsonArray list;
    for (const Reason &reason : reasons)
        list.append(QJsonObject{{"key", reason.key},
                                {"label", kSamplePick(lang, reason.pt, reason.ja, reason.en)},
                                {"icon", reason.icon}});
    return list;
}

// One person, in the same form for callers, the boss and the people to call. With `photo` false,
// photo_url is an empty string, so a reader must test for empty and not for a missing key.
QJsonObject person(int id, const char *name, const char *romaji, const QString &department,
                   bool photo = true)
{
    // id % 12 + 1 maps a positive id to a picture from 1 to 12: 42 leaves 6 and gives 7.jpg, and
    // 12 itself gives 1.jpg. Two people can share a picture, as 7 and 31 both get 8.jpg.
    return QJsonObject{{"id", id},
                       {"name", QString::fromUtf8(name)},
                       {"name_romaji", QString::fromUtf8(romaji)},
                       {"department_name", department},
                       {"photo_url", photo
                                         ? QStringLiteral("/uploads/people/%1.jpg").arg(id % 12 + 1)
                                         : QString()}};
}

QJsonObject source(const QString &key, const char *kind, const QString &label,
                   QJsonObject extra = {})
{
    QJsonObject made{{"key", key}, {"kind", kind}, {"label", label}};
    // The additions go in last, so one named key, kind or label would replace the argument of that
    // name. No entry in wizardCatalog does this.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        made.insert(it.key(), it.value());
    return made;
}

// Entries refer to each other by id or key: default_requester_id has to be one of `requesters`,
// and each key in `suggested` one of `sources`, so renaming or removing an entry means checking
// those too.
QJsonObject wizardCatalog(KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const QString production = pick("Produção", "製造", "Production");
    const QString welding = pick("Solda", "溶接", "Welding");
    const QString quality = pick("Qualidade", "品質", "Quality");
    const QString logistics = pick("Logística", "物流", "Logistics");
    const QString maintenance = pick("Manutenção", "保全", "Maintenance");
    QJsonArray requesters{person(42, "Ana Lima", "Ana Lima", production),
                          person(3, "Carla Mendes", "Carla Mendes", production),
                          person(17, "Kenji Tanaka", "Tanaka Kenji", welding),
                          person(21, "Rafael Souza", "Rafael Souza", logistics),
                          person(28, "佐藤 美咲", "Sato Misaki", quality)};
    const QString hallA = pick("Galpão A", "A棟", "Hall A");
    const QString hallB = pick("Galpão B", "B棟", "Hall B");
    // Zones are listed flat beside the places and point to theirs with place_key. full_label joins
    // the two names: z-12 in English reads "Hall A · Laser cutting". A place_key need not have an
    // entry of its own, as p-ship of z-90 shows. The last two entries, custom and screen, belong
    // to no place.
    QJsonArray sources{
        source("p-a", "place", hallA,
               {{"full_label", hallA},
                {"code", "GA"},
                {"color", "#2563EB"},
                {"soft", "DBEAFE"},
                {"icon", "fa-warehouse"},
                {"photo_url", "/uploads/records/site.jpg"}}),
        source(
            "z-12", "zone", pick("Corte a laser", "レーザー切断", "Laser cutting"),
            {{"full_label", hallA + " · " + pick("Corte a laser", "レーザー切断", "Laser cutting")},
             {"place_key", "p-a"},
             {"place_label", hallA},
             {"code", "A-12"},
             {"color", "#2563EB"},
             {"soft", "#DBEAFE"},
             {"icon", "fa-bolt"}}),
        source("z-13", "zone", pick("Dobra", "曲げ", "Bending"),
               {{"full_label", hallA + " · " + pick("Dobra", "曲げ", "Bending")},
                {"place_key", "p-a"},
                {"place_label", hallA},
                {"code", "A-13"},
                {"color", "#2563EB"},
                {"soft", "#DBEAFE"},
                {"icon", "fa-industry"}}),
        source("p-b", "place", hallB,
               {{"full_label", hallB},
                {"code", "GB"},
                {"color", "#16A34A"},
                {"soft", "#DCFCE7"},
                {"icon", "fa-warehouse"}}),
        source("z-21", "zone", welding,
               {{"full_label", hallB + " · " + welding},
                {"place_key", "p-b"},
                {"place_label", hallB},
                {"code", "B-21"},
                {"color", "#16A34A"},
                {"soft", "#DCFCE7"},
                {"icon", "fa-fire"}}),
        source("z-22", "zone", pick("Pintura", "塗装", "Painting"),
               {{"full_label", hallB + " · " + pick("Pintura", "塗装", "Painting")},
                {"place_key", "p-b"},
                {"place_label", hallB},
                {"code", "B-22"},
                {"color", "#16A34A"},
                {"soft", "#DCFCE7"},
                {"icon", "fa-paint-roller"}}),
        source("z-90", "zone", pick("Doca 3", "3番ドック", "Dock 3"),
               {{"full_label", pick("Expedição · Doca 3", "出荷・3番ドック", "Shipping · Dock 3")},
                {"place_key", "p-ship"},
                {"place_label", pick("Expedição", "出荷", "Shipping")},
                {"code", "D-3"},
                {"icon", "fa-truck-ramp-box"}}),
        source("custom", "custom", pick("Outro local", "その他の場所", "Another place"),
               {{"icon", "fa-pen"}}),
        source("screen", "screen", pick("Esta tela", "この画面", "This screen"),
               {{"full_label", pick("Painel do chão de fábrica", "現場ハブ", "Floor hub")},
                {"icon", "fa-display"}}),
    };
    // Suggestions carry just a source's key and the reason for showing it; the label and the rest
    // have to be looked up in `sources` by that key.
    QJsonArray suggested{
        QJsonObject{{"key", "z-12"},
                    {"reason", pick("Seu último chamado", "前回の呼び出し", "Your last call")}},
        QJsonObject{{"key", "z-21"},
                    {"reason", pick("Mais chamado hoje", "今日いちばん多い", "Most called today")}},
    };
    QJsonObject boss = person(3, "Carla Mendes", "Carla Mendes", production);
    QJsonArray departments{QJsonObject{{"id", 5}, {"name", maintenance}},
                           QJsonObject{{"id", 6}, {"name", quality}},
                           QJsonObject{{"id", 8}, {"name", logistics}}};
    QJsonArray people{person(7, "Ana Lima", "Ana Lima", production),
                      person(17, "Kenji Tanaka", "Tanaka Kenji", welding),
                      person(21, "Rafael Souza", "Rafael Souza", logistics),
                      person(28, "佐藤 美咲", "Sato Misaki", quality),
                      person(31, "Bruno Alves", "Bruno Alves", maintenance),
                      person(35, "Lucas Pereira", "Lucas Pereira", maintenance, false)};
    return QJsonObject{
        {"ok", true},
        {"requesters", requesters},
        {"default_requester_id", 42},
        {"sources", sources},
        {"suggested", suggested},
        {"default_source_key", ""},
        {"targets", QJsonObject{{"boss", boss}, {"departments", departments}, {"people", people}}}};
}

/// A JSON text of one string.
QByteArray quoted(const QString &text)
{
    // QJsonDocument takes an object or an array at its top, so the text is wrapped in an array and
    // the brackets are cut off: ["Dock 1"] becomes "Dock 1", quotes included. The writer also
    // escapes quotes and backslashes. The cut relies on Compact, as the indented form would leave
    // line breaks and spaces around the text.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

/// The options: the plain call screen's messages, sources (an object, in this order) and
/// targets, the token and the wizard's texts and reasons. Written out by hand so the sources
/// keep their order.
QByteArray callOptions(KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const QJsonArray messages{
        QJsonObject{{"value", "material"},
                    {"label", pick("Falta material na estação", "ステーションの材料不足",
                                   "Material missing at the station")}},
        QJsonObject{{"value", "machine"},
                    {"label", pick("Máquina parada", "機械停止", "Machine stopped")}},
        QJsonObject{{"value", "quality"},
                    {"label", pick("Dúvida de qualidade", "品質の確認", "Quality question")}},
        QJsonObject{{"value", "safety"},
                    {"label", pick("Segurança: preciso de apoio agora", "安全：すぐに応援が必要",
                                   "Safety: I need support now")}}};
    // A QJsonObject would give these keys back sorted: cut, dock, paint, weld. The values come in
    // three shapes, a plain string, an object with label and an object with name, and a client
    // must read them all. Each text passes through quoted(), or a quote mark in a translation
    // would break the JSON.
    const QByteArray sources =
        "{\"cut\":" + quoted(pick("Corte", "切断", "Cutting")) +
        ",\"weld\":" + quoted(pick("Solda", "溶接", "Welding")) +
        ",\"paint\":{\"label\":" + quoted(pick("Pintura", "塗装", "Painting")) +
        "},\"dock\":{\"name\":" + quoted(pick("Doca 1", "1番ドック", "Dock 1")) + "}}";
    const QJsonArray targets{
        QJsonObject{{"id", 3},
                    {"type", "user"},
                    {"kind", "leader"},
                    {"label", pick("Carla Mendes · líder do turno", "Carla Mendes・班長",
                                   "Carla Mendes · shift leader")}},
        QJsonObject{{"id", 12},
                    {"type", "group"},
                    {"kind", "maintenance"},
                    {"name", pick("Manutenção", "保全", "Maintenance")}},
        QJsonObject{{"id", 14},
                    {"type", "group"},
                    {"kind", "quality"},
                    {"name", pick("Qualidade", "品質", "Quality")}}};
    // loggedUserId is the same 42 as the catalog's default_requester_id; change them together, or
    // the two answers name different users.
    const QJsonObject widget{{"strings", wizardStrings(lang)},
                             {"messageTags", wizardReasons(lang)},
                             {"sourcePath", "/dadi.php"},
                             {"loggedUserId", 42}};
    // Each piece joined here is already a complete JSON value, so the text only adds names, commas
    // and the outer braces.
    return "{\"ok\":true,\"csrf\":\"c1\",\"source_path_default\":\"/dadi/hub\",\"messages\":" +
           QJsonDocument(messages).toJson(QJsonDocument::Compact) + ",\"sources\":" + sources +
           ",\"targets\":" + QJsonDocument(targets).toJson(QJsonDocument::Compact) +
           ",\"widget\":" + QJsonDocument(widget).toJson(QJsonDocument::Compact) + "}";
}

// GET and POST share the path and are told apart by the method alone. When kSampleAuthorized() is
// false the handler leaves at once and sends nothing itself.
const KSampleRoute dadiCallOptions(
    "GET", "/api/mobile/v1/call.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString action = request.queryValue(QStringLiteral("action"));
        const KSampleLang lang = callLang(request);
        // An empty action that isn't null falls through to the 400, like an unknown word.
        if (action.isNull()) {
            kSampleJson(exchange, 200, callOptions(lang));
        } else if (action == QLatin1String("catalog")) {
            kSampleJson(exchange, 200,
                        QJsonDocument(wizardCatalog(lang)).toJson(QJsonDocument::Compact));
        } else {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
        }
    });

// The checks run in a fixed order, reason, place, then the wait, so a form with several problems
// hears of the first one. Refusals have status 200 and ok false, so a client has to read the body
// to know the result. Only the time and the number are kept, not the fields of the call.
const KSampleRoute dadiCallCreate(
    "POST", "/api/mobile/v1/call.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> fields = callFields(exchange->request());
        const KSampleLang lang = callLang(exchange->request());
        // A missing field reads as an empty string, and trimming makes one of spaces alone count
        // as blank too. This refusal is a sentence in the asked language, while the two below are
        // fixed codes.
        if (fields.value(QStringLiteral("message_tag")).trimmed().isEmpty()) {
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{"ok", false},
                                                  {"error", kSamplePick(lang,
                                                                        "Escolha o motivo do "
                                                                        "chamado.",
                                                                        "呼び出しの理由を選んで"
                                                                        "ください。",
                                                                        "Choose the reason of "
                                                                        "the call.")}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        if (fields.value(QStringLiteral("source_key")).trimmed().isEmpty()) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"invalid_source"})");
            return;
        }
        // A second call of the same caller within 30 s waits.
        const QString caller = fields.value(QStringLiteral("requester_user_id"));
        // operator[] creates the entry on a caller's first call, holding an invalid QVariant,
        // which is why isValid() is tested before the time is used. The caller's id is part of the
        // key, so each has a separate timer; calls without requester_user_id share one.
        QVariant &last = server.state()[QStringLiteral("dadi_call_at/") + caller];
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // With a last call at 1,000,000 ms, one at 1,029,999 is 29,999 ms later and refused, and
        // one at 1,030,000 goes through. A refusal returns before the time is written, so asking
        // again during the wait doesn't make it longer.
        if (last.isValid() && now - last.toLongLong() < 30'000) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"cooldown"})");
            return;
        }
        // The reference is written before the next line looks up another key, since an insertion
        // may move the entries of some containers and leave `last` dangling.
        last = now;
        QVariant &count = server.state()[QStringLiteral("dadi_calls")];
        // An invalid QVariant gives 0, so the first accepted call makes the count 1 and is
        // answered with id 101, the next with 102. The number runs over all callers together.
        count = count.toInt() + 1;
        kSampleJson(exchange, 200,
                    QByteArray(R"({"ok":true,"id":)") + QByteArray::number(100 + count.toInt()) +
                        "}");
    });

} // namespace
