// The sales-and-design television board, from the sample page and records under uploads/tv.
//   GET sales_design_page.php?screen_lang=L           the page: payload, copy in L (jp for
//                                                     other codes), logo and periods; `now_ms`
//                                                     the sample clock, `updated` its time of
//                                                     day in Japan
//   GET sales_design_page.php?sig=1                   {"sig":…}, new every five minutes
//                                                     (the records' texts in L too)
//   GET …?detail=N&screen_lang=L                      {"detail":order-N.json} or 404
//   GET …?event=N&screen_lang=L                       {"event":event-N.json} or 404
//   GET …?detail=N&file=F&screen_lang=L               {"file":meta of F (files.json)}
//   GET …?detail=N&file=F&page=P | raw=1 | model=1    page P's PNG, the DXF text, the GLB
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

/// The board's record texts in the screen languages (codes, amounts and the names of people,
/// places and companies stay as written).
const KSamplePhrase kBoardPhrases[] = {
    {"Vendas", "営業", "Sales"},
    {"Projeto", "設計", "Design"},
    {"Painel elétrico", "配電盤", "Electrical panel"},
    {"Estrutura metálica", "鉄骨構造", "Steel structure"},
    {"Esteira 6 m", "コンベヤ 6 m", "Conveyor 6 m"},
    {"Guarda-corpo", "手すり", "Guardrail"},
    {"Mesa de solda", "溶接定盤", "Welding table"},
    {"Suporte 42B", "ブラケット 42B", "Bracket 42B"},
    {"Enviado", "送付済み", "Sent"},
    {"Em revisão", "見直し中", "In review"},
    {"Rascunho", "下書き", "Draft"},
    {"Aprovado", "承認済み", "Approved"},
    {"Aguardando desenho", "図面待ち", "Waiting for drawing"},
    {"{1} d atraso", "{1} 日遅れ", "{1} d late"},
    {"em {1} dias", "{1} 日後", "in {1} days"},
    {"em {1} d", "{1} 日後", "in {1} d"},
    {"{1} d", "{1} 日", "{1} d"},
    {"atrasado", "遅れ", "late"},
    {"rolo", "巻", "roll"},
    {"cx", "箱", "box"},
    {"hoje", "今日", "today"},
    {"Hoje", "今日", "Today"},
    {"Obra Centro", "中央現場", "Centre site"},
    {"Revisão do projeto Suporte 42B", "ブラケット 42B の設計レビュー",
     "Bracket 42B design review"},
    {"Reunião", "打合せ", "Meeting"},
    {"Sala 2", "会議室 2", "Room 2"},
    {"Visita técnica Agro Norte", "Agro Norte 技術訪問", "Technical visit to Agro Norte"},
    {"Visita", "訪問", "Visit"},
    {"Visita técnica", "技術訪問", "Technical visit"},
    {"Alinhamento de compras", "購買の打合せ", "Purchasing check-in"},
    {"Online", "オンライン", "Online"},
    {"Desenho {1}", "図面 {1}", "Drawing {1}"},
    {"Desenho", "図面", "Drawing"},
    {"Aprovação", "承認", "Approval"},
    {"Material", "資材", "Material"},
    {"Cliente", "顧客", "Client"},
    {"Pagamento", "支払", "Payment"},
    {"Compra", "購買", "Purchasing"},
    {"Produção", "製造", "Production"},
    {"Corte", "切断", "Cutting"},
    {"Atrasado", "遅れ", "Late"},
    {"Revisão", "見直し", "Review"},
    {"Estrutura", "架台", "Frame"},
    {"Plataforma", "プラットフォーム", "Platform"},
    {"Tanque 2 m³", "タンク 2 m³", "Tank 2 m³"},
    {"Escada marinheiro", "タラップ", "Access ladder"},
    {"pç", "個", "pc"},
    {"Chapa 3 mm", "鋼板 3 mm", "Sheet 3 mm"},
    {"Chapa 5 mm", "鋼板 5 mm", "Sheet 5 mm"},
    {"Tubo 50x30", "角パイプ 50x30", "Tube 50x30"},
    {"Tubo redondo 2\"", "丸パイプ 2\"", "Round tube 2\""},
    {"Eletrodo 6013", "溶接棒 6013", "Electrode 6013"},
    {"Parafuso M10", "ボルト M10", "Bolt M10"},
    {"Arruela M10", "座金 M10", "Washer M10"},
    {"Perfil U 100", "溝形鋼 100", "U channel 100"},
    {"Arame MIG", "MIG ワイヤー", "MIG wire"},
    {"Inox", "ステンレス", "Stainless"},
    {"Suporte 42B para esteira de paletes", "パレットコンベヤ用ブラケット 42B",
     "Bracket 42B for the pallet conveyor"},
    {"Linha 3 de embalagem — a peça substitui o suporte soldado que trincou em outubro; "
     "conferir a furação com o gabarito antigo.",
     "梱包 3 号ライン — 10 月に割れた溶接ブラケットの代替品。旧治具で穴位置を確認すること。",
     "Packing line 3 — the part replaces the welded bracket that cracked in October; check the "
     "holes against the old jig."},
    {"Aguardando chapa de 6 mm", "6 mm 板待ち", "Waiting for 6 mm plate"},
    {"Comercial", "営業", "Sales"},
    {"Engenharia", "技術", "Engineering"},
    {"Diretoria", "役員", "Board"},
    {"Concluído", "完了", "Done"},
    {"Lista de materiais", "部品表", "Bill of materials"},
    {"Em andamento", "進行中", "In progress"},
    {"Compras", "購買", "Purchasing"},
    {"Aguardando", "待機中", "Waiting"},
    {"Corte e dobra", "切断・曲げ", "Cutting and bending"},
    {"Não se aplica", "対象外", "Not applicable"},
    {"Pintura externa", "外部塗装", "Outside painting"},
    {"Chapa aço SAE 1020 6 mm", "鋼板 SAE 1020 6 mm", "Steel sheet SAE 1020 6 mm"},
    {"Parafuso sextavado M12 × 40", "六角ボルト M12 × 40", "Hex bolt M12 × 40"},
    {"classe 8.8, zincado", "強度区分 8.8・亜鉛めっき", "grade 8.8, zinc-plated"},
    {"Tubo quadrado 50 × 50 × 3", "角パイプ 50 × 50 × 3", "Square tube 50 × 50 × 3"},
    {"Pedido", "発注済み", "Ordered"},
    {"Rolamento 6205-2RS", "ベアリング 6205-2RS", "Bearing 6205-2RS"},
    {"Tinta epóxi cinza RAL 7035", "エポキシ塗料 グレー RAL 7035", "Grey epoxy paint RAL 7035"},
    {"galão 3,6 L", "3.6 L 缶", "3.6 L can"},
    {"Recebido", "受入済み", "Received"},
    {"Compra da chapa de 6 mm enviada ao fornecedor", "6 mm 板の発注を仕入先へ送付",
     "6 mm plate order sent to the supplier"},
    {"Etapa Lista de materiais concluída", "部品表の工程が完了", "Bill of materials step done"},
    {"Revisão C do desenho publicada", "図面の改訂 C を公開", "Drawing revision C published"},
    {"Ordem aberta a partir do orçamento ORC-2231", "見積 ORC-2231 から指示を作成",
     "Order opened from quote ORC-2231"},
    {"Suporte 42B — conjunto.pdf", "ブラケット 42B — 組立図.pdf", "Bracket 42B — assembly.pdf"},
    {"Foto da peça antiga.png", "旧部品の写真.png", "Photo of the old part.png"},
    {"Sex {1}", "{1}(金)", "Fri {1}"},
    {"Medição da linha 3 na Metalúrgica Paranaguá", "Metalúrgica Paranaguá で 3 号ラインの採寸",
     "Measuring line 3 at Metalúrgica Paranaguá"},
    {"Levar o gabarito antigo e a trena laser.\nConferir a altura da esteira e a furação do "
     "suporte trincado antes de liberar o corte.",
     "旧治具とレーザー距離計を持参すること。\n切断を始める前に、コンベヤの高さと割れたブラケットの"
     "穴位置を確認すること。",
     "Bring the old jig and the laser meter.\nCheck the conveyor's height and the cracked "
     "bracket's holes before releasing the cut."},
    {"Compras · chapa atrasada", "購買 · 板の入荷遅れ", "Purchasing · plate late"},
    {"Guarda-corpo da plataforma 2", "2 号プラットフォームの手すり", "Platform 2 guardrail"},
    {"Rampa de acesso", "スロープ", "Access ramp"},
    {"Esteira de roletes 6 m", "ローラーコンベヤ 6 m", "Roller conveyor 6 m"},
    {"Enviado ao cliente", "顧客へ送付済み", "Sent to the client"},
    {"Reforma do elevador de carga", "荷物用エレベーターの改修", "Goods lift refurbishment"},
};

/// The screen language asked for (`screen_lang`: pt, en, else jp).
KSampleLang screenLang(const KLocalHttpRequest &request)
{
    // Only the exact codes "pt" and "en" are recognised. Any other value ends in Japanese, so jp
    // needs no case of its own and an unknown code is not an error.
    const QString lang = request.queryValue(QStringLiteral("screen_lang"));
    return lang == u"pt" ? KSampleLang::Pt : lang == u"en" ? KSampleLang::En : KSampleLang::Ja;
}

// The result has no trailing slash. Whatever is appended has to start with one, and that includes
// the paths stored in files.json.
QString uploadsDir(KSampleServer &server)
{
    return server.dataDir() + QStringLiteral("/media");
}

// A file that can't be opened, text that isn't JSON and a top level that isn't an object all come
// back as an empty object. Callers therefore need one isEmpty() test, and can't tell these cases
// apart.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// Only digits reach a file name.
bool wholeNumber(const QString &text)
{
    // The text is checked but never converted, so twelve digits can't overflow an int and leading
    // zeros survive: "007" looks for order-007.json, not order-7.json.
    if (text.isEmpty() || text.size() > 12)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

/// The sample record `kind-N.json` of uploads/tv answered under `member`, or 404.
void record(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
            const QString &kind, const QString &id, const char *member)
{
    // An id that fails wholeNumber() skips the disk altogether and becomes an empty object. A bad
    // id, a missing file and a record holding just {} thus share the 404 below.
    const QJsonObject found =
        wholeNumber(id) ? readObject(uploadsDir(server) +
                                     QStringLiteral("/uploads/tv/%1-%2.json").arg(kind, id))
                        : QJsonObject();
    if (found.isEmpty()) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    // Translation happens on the way out and the file keeps its written texts. The language comes
    // from the exchange's own request, which is why callers pass only the kind, the id and the
    // member name.
    const QJsonObject answer{
        {QLatin1String(member),
         kSampleInLanguage(found, screenLang(exchange->request()), kBoardPhrases)}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QString currentSig()
{
    // Integer division puts every second of a 300-second window on the same number: 1200 to 1499
    // give sd-4, and 1500 gives sd-5. Windows are aligned to the epoch, not to a client's first
    // request, so a value can change seconds after it was fetched. It depends on the clock alone,
    // not on the records.
    return QStringLiteral("sd-%1").arg(QDateTime::currentSecsSinceEpoch() / 300);
}

/// `value` with every deadline ({"tone", "text", "date"}) dated by its text: "hoje" today,
/// "3 d" three days on, "3 d atraso" three days ago; a deadline without a count keeps its date.
QJsonValue deadlinesFrom(const QJsonValue &value, QDate today)
{
    // Arrays and objects are rebuilt element by element, while plain values are returned as they
    // are. This recursion is what reaches deadlines at any depth of the payload.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(deadlinesFrom(item, today));
        return out;
    }
    if (!value.isObject())
        return value;
    // The children are treated first and then the object itself, so a deadline holding further
    // objects has those dated too. `out` is a copy, and the caller's value stays untouched.
    QJsonObject out = value.toObject();
    for (auto it = out.begin(); it != out.end(); ++it)
        it.value() = deadlinesFrom(it.value(), today);
    // An object counts as a deadline only with a "tone" member and a "date" that is a string.
    // Anything else goes back with just its children changed.
    if (!out.contains(QLatin1String("tone")) || !out.value(QLatin1String("date")).isString())
        return out;
    // The pattern is anchored at both ends and written for the Portuguese text, so this must run
    // before the texts are translated. "3 d" and "3 d atraso" match. "em 3 d" and "em 3 dias"
    // don't, and such deadlines keep the date they arrived with.
    static const QRegularExpression days(QStringLiteral("^(\\d+) d( atraso)?$"));
    const QString text = out.value(QLatin1String("text")).toString();
    const QRegularExpressionMatch match = days.match(text);
    // With today at 2025-03-20, "hoje" gives 2025-03-20 and "3 d" gives 2025-03-23. "3 d atraso"
    // gives 2025-03-17, because the second group is then filled and turns the sign to -1.
    if (text == u"hoje")
        out.insert(QLatin1String("date"), today.toString(Qt::ISODate));
    else if (match.hasMatch())
        out.insert(QLatin1String("date"),
                   today.addDays(match.captured(1).toInt() * (match.captured(2).isEmpty() ? 1 : -1))
                       .toString(Qt::ISODate));
    return out;
}

/// `value` with every client's next due day ("next_due", "MM-dd" of the board's written year)
/// moved `days` days, at any depth.
QJsonValue nextDuesMoved(const QJsonValue &value, int writtenYear, qint64 days)
{
    // The year and the day count are passed down unchanged, so every level of the payload moves by
    // the same distance.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(nextDuesMoved(item, writtenYear, days));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out = value.toObject();
    for (auto it = out.begin(); it != out.end(); ++it) {
        // "MM-dd" has no year, and the written year is put in front to make a real date that
        // addDays() can carry over month ends. The parse is tried for each member, whatever its
        // key; for values that aren't dates it is simply invalid.
        const QDate day = QDate::fromString(
            QString::number(writtenYear) + u'-' + it.value().toString(), Qt::ISODate);
        // Key, length and validity must all hold. With 2025 and 10 days, "03-28" becomes "04-07".
        // With 5 days, "12-30" becomes "01-04" and the change of year is not recorded. A value
        // failing any test goes to the recursive call, which returns plain values as they are.
        if (it.key() == u"next_due" && it.value().toString().size() == 5 && day.isValid())
            it.value() = day.addDays(days).toString(QStringLiteral("MM-dd"));
        else
            it.value() = nextDuesMoved(it.value(), writtenYear, days);
    }
    return out;
}

// The kinds of request are told apart by their parameters, and the first match answers and
// returns. A request with none of them falls through to the full page at the end.
const KSampleRoute salesDesignPage(
    "GET", "/api/mobile/brisel/v1/sales_design_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Nothing is read from disk and no parameter is looked at until this check has passed.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        // The poll is answered first and without opening any record, which keeps it cheap for a
        // board that asks often. It wins over every other parameter in the same request.
        if (query("sig") == QLatin1String("1")) {
            const QJsonObject answer{{"sig", currentSig()}};
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        const QString detail = query("detail");
        const QString fileId = query("file");
        // A file request carries "detail" as well, so it has to be tested before the order record
        // further down. Otherwise it would be answered with the order.
        if (!detail.isEmpty() && !fileId.isEmpty()) {
            // The file id is only a key into files.json and never becomes part of a path, which is
            // why it isn't put through wholeNumber(). The path on disk comes from the entry found.
            const QJsonObject meta =
                readObject(uploadsDir(server) + QStringLiteral("/uploads/tv/files.json"))
                    .value(fileId)
                    .toObject();
            if (meta.isEmpty()) {
                kSampleJson(exchange, 404, R"({"error":"not_found"})");
                return;
            }
            // An empty path is the common sign for "nothing to send". The branches below leave it
            // empty instead of answering, and the check before the read turns it into a 404.
            QString path;
            QByteArray type;
            // The order of these tests decides when several are given: "page" goes before "raw",
            // and "raw" before "model".
            if (!query("page").isEmpty()) {
                const QJsonArray paths = meta.value(QLatin1String("paths")).toArray();
                // Pages count from 1 and the array from 0. With three paths, page=3 reads
                // paths[2], while page=4 leaves the path empty. Text that isn't a number converts
                // to 0 and fails the lower bound in the same way.
                const int page = query("page").toInt();
                if (page >= 1 && page <= paths.size())
                    path = paths[page - 1].toString();
                type = "image/png";
            } else if (query("raw") == QLatin1String("1")) {
                path = meta.value(QLatin1String("path")).toString();
                type = "text/plain; charset=utf-8";
            } else if (query("model") == QLatin1String("1")) {
                // "raw" and "model" read the same "path" member and differ only in the content
                // type they announce.
                path = meta.value(QLatin1String("path")).toString();
                type = "model/gltf-binary";
            } else {
                // Without a selector the answer is the entry itself, from which a client can learn
                // how many pages there are to ask for.
                const QJsonObject answer{{"file", meta}};
                kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return;
            }
            // Constructing the QFile opens nothing. The tests then run left to right, so open() is
            // reached only with a path that is not empty and holds no "..". An empty one would
            // name the directory itself.
            QFile file(uploadsDir(server) + path);
            if (path.isEmpty() || path.contains(QLatin1String("..")) ||
                !file.open(QIODevice::ReadOnly)) {
                kSampleJson(exchange, 404, R"({"error":"not_found"})");
                return;
            }
            // Files come as named attachments, as the workspace sends them.
            const QByteArray name = path.section(QLatin1Char('/'), -1).toUtf8();
            // The attachment is named after the last part of the stored path: /a/b/p1.png is sent
            // as p1.png. The whole file is read into memory before it goes out.
            exchange->respond(200,
                              {{"Content-Type", type},
                               {"Content-Disposition", "attachment; filename=\"" + name + "\""}},
                              file.readAll());
            return;
        }
        // Only a request without a file id gets here. record() checks the id and sends the answer
        // in either case.
        if (!detail.isEmpty()) {
            record(server, exchange, QStringLiteral("order"), detail, "detail");
            return;
        }
        if (!query("event").isEmpty()) {
            record(server, exchange, QStringLiteral("event"), query("event"), "event");
            return;
        }
        QJsonObject page =
            readObject(uploadsDir(server) + QStringLiteral("/uploads/tv/sales-design.json"));
        // take() removes the set of all languages from the page while reading it, so the client
        // receives one "copy" and not the others.
        const QJsonObject texts = page.take(QLatin1String("copy_by_lang")).toObject();
        QString lang = query("screen_lang");
        // The test is whether the file has texts for the code, not a fixed list. An unknown code
        // such as "fr" gets the jp texts, and screenLang() turns the same code into Japanese for
        // the records, so both halves of the board agree.
        if (!texts.contains(lang))
            lang = QStringLiteral("jp");
        page.insert(QLatin1String("copy"), texts.value(lang));
        // The board is written around 11 March 2025: its dates (the clients' next due days
        // too) move to the company's today, and a deadline's date is the day its text counts
        // to.
        const QDate today = kSampleCompanyToday(server);
        // Positive when today is after the written day: 21 March 2025 gives 10. An earlier today
        // gives a negative number and moves the dates back.
        const qint64 shift = QDate(2025, 3, 11).daysTo(today);
        // The nesting is the order of work, from the inside out. Full dates move first, then the
        // "MM-dd" days, and then deadlines are dated by their text, overwriting the moved date.
        // Translation comes last, because deadlinesFrom() recognises the Portuguese texts only.
        QJsonObject payload = kSampleInLanguage(
            deadlinesFrom(
                nextDuesMoved(kSampleShiftIsoDates(page.value(QLatin1String("payload")), shift),
                              2025, shift),
                today)
                .toObject(),
            screenLang(request), kBoardPhrases);
        // The same function answers the poll, so a client can compare the two values directly.
        // These members go in after the date and language steps, which therefore never touch them.
        payload.insert(QLatin1String("sig"), currentSig());
        payload.insert(QLatin1String("now_ms"), kSampleNowMs());
        // The time of the data as the board's clock beside it shows it: Japan's.
        payload.insert(QLatin1String("updated"),
                       kSampleJapanNow().toString(QStringLiteral("HH:mm")));
        // `payload` is a separate value, not a view into the page, and has to be put back to
        // replace the one read from the file.
        page.insert(QLatin1String("payload"), payload);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
