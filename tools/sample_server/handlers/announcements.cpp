// The company's announcements, as the mobile announcements page describes them:
//   GET  announcements_page.php?lite=1&translation_watch=1&scope=<all|company|individual>
//        [&read=<all|unread|read>][&q=…]   the list (the first answer says "read":"all")
//   POST announcements_page.php {"action":"mark_read","id":N}
//   GET  announcements_page.php?id=N&translation_watch=1   one announcement, in full
//   GET  announcements_page.php?id=N&attachment=1          a native attachment's bytes
// Texts in pt, ja or en by ui_lang; one announcement was written in Japanese and comes
// translated (its original stays as written). Read marks are kept per signed-in token while
// the server runs.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Serves the announcements as a list, as single records and as one PDF, and takes read marks by
// POST. The records are rebuilt in Portuguese for each authorized GET, put into the asked language
// and only then filtered, while the marks are the only state and live in readSet, keyed by server
// and by Authorization header. Both handlers check authorization before they touch the marks, and
// a mark set by POST shows up in the next GET with the same header. The record ids tie the parts
// together: the starting marks and the attachment branch name them as literal numbers.
QByteArray announcementPdf()
{
    // One blank page of 595 by 842 points, which is A4. The adjacent literals join into a single
    // byte string.
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

// `base` is the scheme and host for the absolute links. The titles and bodies also stand in the
// first column of kAnnouncementPhrases, so a text reworded here needs the same change there.
QJsonArray announcementRecords(const QString &base)
{
    const auto rec = [&](int id, const char *title, const char *body, bool individual,
                         const char *scope, const char *created, const char *creator, int photo,
                         int readers, int audience) {
        QJsonObject r{
            {"id", id},
            {"title", QString::fromUtf8(title)},
            {"body", QString::fromUtf8(body)},
            {"individual", individual},
            {"scope_label", QString::fromUtf8(scope)},
            {"created_at", QString::fromUtf8(created)},
            {"creator", QString::fromUtf8(creator)},
            {"readers", readers},
            {"audience", audience},
            {"web_url", base + QStringLiteral("/modules/announcements/view.php?id=%1").arg(id)}};
        // A photo number of 0 leaves the key out, so the client gets a record without a picture
        // instead of a broken address.
        if (photo > 0)
            r["creator_photo"] = QStringLiteral("/uploads/people/%1.jpg").arg(photo);
        return r;
    };
    QJsonArray all;
    QJsonObject inventory =
        rec(1, "Inventário geral na sexta-feira",
            "O estoque fecha às 15h para a contagem anual.\nSepare as devoluções até quinta-feira.",
            false, "Toda a empresa", "17/12/2026 08:10", "Carla Mendes", 3, 41, 58);
    inventory["expires_at"] = "20/12/2026";
    // The structured form of the body, cut into its two sentences with an image between them and a
    // video at the end. Only the request for a single announcement returns it; the list drops it.
    inventory["blocks"] = QJsonArray{
        QJsonObject{{"type", "text"}, {"text", "O estoque fecha às 15h para a contagem anual."}},
        QJsonObject{{"type", "image"}, {"url", "/uploads/records/pallet.jpg"}},
        QJsonObject{{"type", "text"}, {"text", "Separe as devoluções até quinta-feira."}},
        QJsonObject{{"type", "video"}, {"url", "x"}}};
    all.append(inventory);
    // The one record with a native attachment. The GET handler compares with its id, 7, and
    // repeats its file name in the download header, so those places change together.
    QJsonObject manual = rec(7, "Novo manual de segurança", "Leia o manual antes do próximo turno.",
                             false, "Produção", "16/12/2026 17:45", "Bruno Sato", 2, 12, 30);
    manual["attachment_name"] = "manual-seguranca.pdf";
    manual["attachment_url"] = base + "/modules/announcements/file.php?id=7";
    manual["attachment_size"] = 48213;
    manual["native_attachment"] = true;
    all.append(manual);
    QJsonObject uniform = rec(9, "A partir de abril começam as novas regras de uniforme",
                              "Dúvidas com o setor administrativo.", false, "Toda a empresa",
                              "16/12/2026 09:00", "Eva Nakamura", 6, 50, 58);
    // The text as first written goes along beside the translated title and body. Only this record
    // has these two keys.
    uniform["title_original"] = QStringLiteral("4月から新しい制服規定が始まります");
    uniform["body_original"] = QStringLiteral("詳細は総務部までお問い合わせください。");
    all.append(uniform);
    QJsonObject photo = rec(12, "Foto da confraternização", "Obrigado a todos pela presença!",
                            false, "Toda a empresa", "15/12/2026 19:30", "Diego Lima", 4, 33, 58);
    // An image attachment with its own address and without the native flag; asking this page for
    // its bytes gives 404.
    photo["attachment_name"] = "confraternizacao.jpg";
    photo["attachment_url"] = "/uploads/records/site.jpg";
    photo["attachment_is_image"] = true;
    all.append(photo);
    // The only individual record, hence the only one the "individual" scope lists, with an
    // audience of one.
    all.append(rec(14, "Seu crachá novo está pronto", "Retire na portaria com o seu documento.",
                   true, "Para você", "15/12/2026 11:12", "Recursos Humanos", 0, 1, 1));
    QJsonObject link = rec(15, "Treinamento de empilhadeira", "Inscrições até o dia 20.", false,
                           "Logística", "14/12/2026 10:00", "Bruno Sato", 2, 8, 14);
    link["attachment_name"] = "lista-de-presenca.xlsx";
    link["attachment_url"] = "";
    all.append(link);
    // Title, body and creator. The creators are departments, so these records are made without a
    // photo.
    const char *more[][3] = {
        {"Manutenção do sistema no sábado", "O sistema fica fora do ar das 22h às 23h.", "TI"},
        {"Horário de fim de ano", "A fábrica para de 24/12 a 02/01.", "Diretoria"},
        {"Campanha de vacinação", "Enfermaria aberta das 8h às 12h na quarta.", "Saúde"},
        {"Estacionamento interditado", "Use o portão 2 até sexta.", "Facilities"},
        {"Resultado da auditoria ISO", "Nenhuma não conformidade maior.", "Qualidade"},
        {"Meta de produção batida", "Parabéns à linha 3!", "Produção"}};
    // The six rows take ids 20 to 25, all of which readSet marks as read from the start. A seventh
    // row would get 26 and start unread.
    int id = 20;
    for (const auto &m : more)
        all.append(
            rec(id++, m[0], m[1], false, "Toda a empresa", "10/12/2026 08:00", m[2], 0, 20, 58));
    return all;
}

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kAnnouncementPhrases[] = {
    {"Inventário geral na sexta-feira", "金曜日に全体棚卸し", "Full stocktake on Friday"},
    {"O estoque fecha às 15h para a contagem anual.\nSepare as devoluções até quinta-feira.",
     "年次棚卸しのため、倉庫は15時に閉まります。\n返品は木曜日までに仕分けてください。",
     "The stockroom closes at 3 pm for the yearly count.\nSort the returns by Thursday."},
    {"O estoque fecha às 15h para a contagem anual.", "年次棚卸しのため、倉庫は15時に閉まります。",
     "The stockroom closes at 3 pm for the yearly count."},
    {"Separe as devoluções até quinta-feira.", "返品は木曜日までに仕分けてください。",
     "Sort the returns by Thursday."},
    {"Toda a empresa", "全社", "Whole company"},
    {"Novo manual de segurança", "新しい安全マニュアル", "New safety manual"},
    {"Leia o manual antes do próximo turno.", "次のシフトまでにマニュアルを読んでください。",
     "Read the manual before your next shift."},
    {"Produção", "製造", "Production"},
    {"A partir de abril começam as novas regras de uniforme", "4月から新しい制服規定が始まります",
     "New uniform rules start in April"},
    {"Dúvidas com o setor administrativo.", "詳細は総務部までお問い合わせください。",
     "Questions to the administration department."},
    {"Foto da confraternização", "懇親会の写真", "Photo of the year-end party"},
    {"Obrigado a todos pela presença!", "ご参加ありがとうございました！",
     "Thank you all for coming!"},
    {"Seu crachá novo está pronto", "新しい社員証ができました", "Your new badge is ready"},
    {"Retire na portaria com o seu documento.", "受付で身分証を提示して受け取ってください。",
     "Pick it up at the front desk with your ID."},
    {"Para você", "あなた宛て", "For you"},
    {"Recursos Humanos", "人事部", "Human Resources"},
    {"Treinamento de empilhadeira", "フォークリフト研修", "Forklift training"},
    {"Inscrições até o dia 20.", "申し込みは20日まで。", "Sign up by the 20th."},
    {"Logística", "物流", "Logistics"},
    {"Manutenção do sistema no sábado", "土曜日にシステムメンテナンス",
     "System maintenance on Saturday"},
    {"O sistema fica fora do ar das 22h às 23h.", "22時から23時までシステムが停止します。",
     "The system is down from 10 pm to 11 pm."},
    {"TI", "IT", "IT"},
    {"Horário de fim de ano", "年末年始の営業時間", "Year-end hours"},
    {"A fábrica para de 24/12 a 02/01.", "工場は12/24から01/02まで休業します。",
     "The factory stops from 24/12 to 02/01."},
    {"Diretoria", "役員会", "Board"},
    {"Campanha de vacinação", "予防接種キャンペーン", "Vaccination campaign"},
    {"Enfermaria aberta das 8h às 12h na quarta.", "水曜日は8時から12時まで医務室が開いています。",
     "The infirmary is open 8 am to 12 pm on Wednesday."},
    {"Saúde", "健康管理", "Health"},
    {"Estacionamento interditado", "駐車場閉鎖", "Car park closed"},
    {"Use o portão 2 até sexta.", "金曜日まで2番ゲートを使ってください。",
     "Use gate 2 until Friday."},
    {"Facilities", "設備管理", "Facilities"},
    {"Resultado da auditoria ISO", "ISO監査の結果", "ISO audit result"},
    {"Nenhuma não conformidade maior.", "重大な不適合はありませんでした。",
     "No major nonconformity."},
    {"Qualidade", "品質", "Quality"},
    {"Meta de produção batida", "生産目標達成", "Production target met"},
    {"Parabéns à linha 3!", "ライン3の皆さん、おめでとうございます！",
     "Congratulations to line 3!"},
    {"Nenhum comunicado encontrado.", "お知らせはありません。", "No announcements found."},
    {"Novo", "新着", "New"},
    {"Expira", "掲載終了", "Expires"},
    {"Anexo", "添付", "Attachment"},
    {"Publicado por", "投稿者", "Posted by"},
    {"Leituras", "既読", "Reads"},
    {"Buscar comunicados", "お知らせを検索", "Search announcements"},
    {"Para quem", "対象", "For whom"},
    {"Leitura", "既読状態", "Reading"},
    {"Todos", "すべて", "All"},
    {"Empresa", "会社", "Company"},
    {"Não lidos", "未読", "Unread"},
    {"Lidos", "既読", "Read"},
    {"Comunicados", "お知らせ", "Announcements"},
    {"Avisos da empresa e mensagens para você", "会社からのお知らせとあなた宛てのメッセージ",
     "Company notices and messages for you"},
    {"Anexo não encontrado", "添付ファイルが見つかりません", "Attachment not found"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
};

/// The read marks of one signed-in token (some announcements start read).
QSet<int> &readSet(KSampleServer &server, const QByteArray &who)
{
    // One set for each server object and, within it, for each Authorization value, so that two
    // servers in one process or two sessions don't see each other's marks. It lasts as long as the
    // process.
    static QHash<KSampleServer *, QHash<QByteArray, QSet<int>>> marks;
    QHash<QByteArray, QSet<int>> &mine = marks[&server];
    auto it = mine.find(who);
    // Seeds the set on first use only; later calls find it and keep what was added. Of the twelve
    // records, 1, 7, 9, 14 and 15 begin unread.
    if (it == mine.end())
        it = mine.insert(who, QSet<int>{12, 20, 21, 22, 23, 24, 25});
    // A reference into the hash, so that the POST handler can insert directly. Another token's
    // first request may move the entries, so callers use it within one request and don't store it.
    return *it;
}

// Takes the record by value and returns the changed copy, which leaves the caller's array as it
// was. The flag isn't part of the records because it differs by token.
QJsonObject withRead(QJsonObject record, const QSet<int> &read)
{
    record["read_by_me"] = read.contains(record.value("id").toInt());
    return record;
}

// Written in Portuguese like the records; the GET handler translates them together with the
// finished page.
QJsonObject pageLabels()
{
    return {{"empty", "Nenhum comunicado encontrado."},
            {"unread", "Novo"},
            {"expires", "Expira"},
            {"attachment", "Anexo"},
            {"created_by", "Publicado por"},
            {"readers", "Leituras"}};
}

// The values are the codes the GET handler compares with its `scope` and `read` parameters, while
// the labels are only for display. A new segment therefore needs a test there as well, or it will
// filter nothing.
QJsonObject pageFilters()
{
    const auto seg = [](const char *value, const char *label) {
        return QJsonObject{{"value", value}, {"label", QString::fromUtf8(label)}};
    };
    return {{"labels", QJsonObject{{"search", "Buscar comunicados"},
                                   {"scope", "Para quem"},
                                   {"read", "Leitura"}}},
            {"scope", QJsonArray{seg("", "Todos"), seg("company", "Empresa"),
                                 seg("individual", "Para você")}},
            {"read",
             QJsonArray{seg("all", "Todos"), seg("unread", "Não lidos"), seg("read", "Lidos")}}};
}

// Three answers from one address, tried in this order: the attachment, the single record, the
// list. The attachment comes first because its request also carries an id and would otherwise be
// answered as a single record.
const KSampleRoute announcementsGet(
    "GET", "/api/mobile/brisel/v1/announcements_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Checked before anything else, since readSet would create a set of marks for whatever
        // header value arrives.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        // Refers to the stored set without copying it. GET only reads it; opening an announcement
        // doesn't mark it as read.
        const QSet<int> &read = readSet(server, request.header("Authorization"));
        const KSampleLang lang = kSampleLangOf(request);
        // Put in the asked language first, so that a search finds what the list shows.
        const QJsonArray all =
            kSampleInLanguage(QJsonValue(announcementRecords(base)), lang, kAnnouncementPhrases)
                .toArray();
        // A missing or non-numeric id converts to 0 and so leads to the list, as a negative one
        // does.
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        if (id > 0 && request.queryValue(QStringLiteral("attachment")) == u"1") {
            // Any other id is refused, including those of records that do name an attachment.
            if (id != 7) {
                kSampleJson(
                    exchange, 404,
                    QJsonDocument(QJsonObject{{"error", kSamplePick(lang, "Anexo não encontrado",
                                                                    "添付ファイルが見つかりません",
                                                                    "Attachment not found")}})
                        .toJson(QJsonDocument::Compact));
                return;
            }
            exchange->respond(
                200,
                {{"Content-Type", "application/pdf"},
                 {"Content-Disposition", "attachment; filename=\"manual-seguranca.pdf\""}},
                announcementPdf());
            return;
        }
        QJsonArray items;
        // An unknown id isn't an error here: the answer is 200 with an empty `items`. The records
        // keep their blocks, and need no further translation as `all` is already in the asked
        // language.
        if (id > 0) {
            for (const QJsonValue &r : all) {
                if (r.toObject().value("id").toInt() == id)
                    items.append(withRead(r.toObject(), read));
            }
            kSampleJson(
                exchange, 200,
                QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact));
            return;
        }
        const QString scope = request.queryValue(QStringLiteral("scope"));
        QString readFilter = request.queryValue(QStringLiteral("read"));
        // The default is set before the page is built because the filter in force is sent back as
        // "read".
        if (readFilter.isEmpty())
            readFilter = QStringLiteral("all");
        // Trimmed so that a search of blanks counts as no search.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        for (const QJsonValue &value : all) {
            // The flag has to be set before the filters, as the read test below takes it from the
            // record.
            QJsonObject r = withRead(value.toObject(), read);
            const bool individual = r.value("individual").toBool();
            // Any scope other than these two lets every record through; the read filter treats
            // unknown values the same way.
            if ((scope == u"company" && individual) || (scope == u"individual" && !individual))
                continue;
            const bool isRead = r.value("read_by_me").toBool();
            if ((readFilter == u"unread" && isRead) || (readFilter == u"read" && !isRead))
                continue;
            // Looks in the translated title and body, ignoring case; the original texts of a
            // translated record aren't searched.
            if (!q.isEmpty() && !(r.value("title").toString() + r.value("body").toString())
                                     .contains(q, Qt::CaseInsensitive))
                continue;
            // Keeps the list light; for records without blocks this does nothing.
            r.remove("blocks");
            items.append(r);
        }
        // The items are in the asked language by now, but the title, subtitle, filters and labels
        // are still Portuguese, so the whole page goes through the translation once more on its
        // way out.
        QJsonObject page{
            {"title", "Comunicados"}, {"subtitle", "Avisos da empresa e mensagens para você"},
            {"is_admin", true},       {"web_url", base + "/modules/announcements/index.php"},
            {"read", readFilter},     {"filters", pageFilters()},
            {"labels", pageLabels()}, {"items", items}};
        kSampleJson(exchange, 200,
                    QJsonDocument(kSampleInLanguage(page, lang, kAnnouncementPhrases))
                        .toJson(QJsonDocument::Compact));
    });

const KSampleRoute announcementsPost(
    "POST", "/api/mobile/brisel/v1/announcements_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        // A body that isn't a JSON object parses to an empty one, has no action and ends in the
        // 400 below.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value("action").toString() != u"mark_read") {
            kSampleJson(exchange, 400, R"({"error":"Ação desconhecida"})");
            return;
        }
        // Marking twice changes nothing, as this is a set. The id isn't checked against the
        // records: an unknown one is stored, matches no record and still gets "ok". If this is the
        // token's first request, readSet adds the starting marks before the new one.
        readSet(server, request.header("Authorization")).insert(body.value("id").toInt());
        kSampleJson(exchange, 200, R"({"ok":true})");
    });

} // namespace
