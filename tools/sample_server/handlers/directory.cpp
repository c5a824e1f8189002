// The directory of clients and suppliers:
//   GET directory.php?type=client|supplier&q=<text>&page=<n>&status=active|inactive|all
//       [&kind=material|service]   a page of 12 records with `has_more`; first pages also carry
//       the title, the counters ("active", "inactive", "results"), the statuses and, for
//       suppliers, the kinds with their counts and a note (later pages carry none of them);
//   GET directory.php?type=…&id=<n>   one record: contact and identification data, three recent
//       work orders (with tones the card does not show), a web page on the core host. Client
//       12 has only a name; supplier 7 is a material supplier in Tokyo. 30 clients, 25
//       suppliers (15 of materials, 10 of services). Labels, statuses, categories and the
//       sample's notes in pt, ja or en by ui_lang (companies' and people's names as written).
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace directory_sample {

// Used both to cut the slice of a page and to work out `has_more`, so the two agree as long as
// they share this constant.
constexpr int kPageSize = 12;
// Must equal the number of names in kClientNames. It bounds the ids the route accepts and the list
// loop, and record() indexes the names without a check of its own.
constexpr int kClients = 30;
// The same bond with kSupplierNames: a larger value would read past the end of the array, a
// smaller one would hide the last names.
constexpr int kSuppliers = 25;

// The position is the identity: the name at index i has id i + 1, and its status, contact, phone
// and category follow from i too. A name inserted in the middle shifts all of these for the names
// after it; id 12, at index 11, is the one record() cuts short.
constexpr const char *kClientNames[] = {
    "Metalúrgica Horizonte",  "Toyota Tsusho Brasil", "Construtora Aurora",
    "Yamato Auto Parts",      "Padaria Pão Dourado",  "Hamamatsu Seiki",
    "Hospital Santa Luzia",   "Eletro Norte Motores", "Sakura Foods",
    "Transportes Rápido Sul", "Colégio Nova Era",     "Cliente Avulso",
    "Fujimoto Kogyo",         "Agro Campo Verde",     "Nagoya Plastics",
    "Móveis Estrela",         "Shizuoka Denki",       "Auto Peças Paulista",
    "Kyoei Industries",       "Farmácia Bem-Estar",   "Mitsuba Tecnologia",
    "Gráfica Arte Final",     "Ohara Engineering",    "Hotel Bela Vista",
    "Iwata Textiles",         "Supermercado Família", "Daiwa Logistics",
    "Clínica Sorriso",        "Toyohashi Steel",      "Restaurante Sabor Caseiro"};
// Order matters here as well: kindOf() goes by position alone, so the material suppliers have to
// fill the first 15 places and the service ones the rest.
constexpr const char *kSupplierNames[] = {"Aço Forte Distribuidora",
                                          "Tokyo Steel Trading",
                                          "Parafusos União",
                                          "Nippon Resin",
                                          "Tintas Cores Vivas",
                                          "Kansai Bearings",
                                          "Ferro & Cia",
                                          "Osaka Cable Works",
                                          "Madeireira Pinheiro",
                                          "Hokuriku Chemicals",
                                          "Embalagens Rápidas",
                                          "Sanyo Rubber",
                                          "Vidraçaria Cristal",
                                          "Chubu Aluminium",
                                          "Elétrica Faísca",
                                          "Limpeza Total Serviços",
                                          "Segurança Vigilante",
                                          "Manutenção Express",
                                          "TI Conecta",
                                          "Contabilidade Exata",
                                          "Transportadora Veloz",
                                          "Calibração Precisa",
                                          "Jardinagem Verde Vida",
                                          "Refeições Bom Prato",
                                          "Consultoria Kaizen"};

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kDirectoryPhrases[] = {
    {"Eixo de transmissão 40 mm", "伝動軸 40 mm", "Drive shaft 40 mm"},
    {"Suporte soldado para painel", "パネル用溶接ブラケット", "Welded panel bracket"},
    {"Caixa de engrenagens revisada", "オーバーホール済みギアボックス", "Overhauled gearbox"},
    {"Em produção", "製造中", "In production"},
    {"Aguardando material", "材料待ち", "Awaiting material"},
    {"Concluída", "完了", "Done"},
    {"Usinagem", "機械加工", "Machining"},
    {"Pintura", "塗装", "Painting"},
    {"Montagem", "組立", "Assembly"},
    {"Indústria", "製造業", "Industry"},
    {"Comércio", "商業", "Retail"},
    {"Serviços", "サービス", "Services"},
    {"Matéria-prima", "原材料", "Raw material"},
    {"Prestação de serviço", "役務提供", "Service provision"},
    {"30 dias", "30日", "30 days"},
    {"Fim do mês seguinte", "翌月末", "End of next month"},
    {"À vista", "現金", "Cash"},
    {"Entregas somente pela manhã.", "納品は午前中のみ。", "Deliveries in the morning only."},
    {"Cadastro não encontrado", "登録が見つかりません", "Record not found"},
    {"Clientes", "顧客", "Clients"},
    {"Fornecedores", "仕入先", "Suppliers"},
    {"Ativos", "有効", "Active"},
    {"Inativos", "無効", "Inactive"},
    {"Resultados", "件数", "Results"},
    {"Todos", "すべて", "All"},
    {"Materiais", "資材", "Materials"},
    {"Prestadores de serviço: manutenção, limpeza, transporte e consultoria.",
     "サービス業者: 保守、清掃、運送、コンサルティング。",
     "Service providers: maintenance, cleaning, transport and consulting."},
    {"Fornecedores de matéria-prima, peças e insumos.", "原材料・部品・消耗品の仕入先。",
     "Suppliers of raw material, parts and supplies."},
};

/// A supplier's kind: the first 15 supply materials, the others services.
QString kindOf(int index)
{
    // The index counts from 0, so ids 1 to 15 are materials and 16 to 25 services. It has a
    // meaning for suppliers only; callers check the type first.
    return index < 15 ? QStringLiteral("material") : QStringLiteral("service");
}

// One index in eight is inactive, starting at 5. Among the clients that gives ids 6, 14, 22 and
// 30, so 26 active and 4 inactive; among the suppliers ids 6, 14 and 22, so 22 active and 3
// inactive.
bool isActive(int index)
{
    return index % 8 != 5;
}

// Builds one work order purely from `n`, which must not be negative because `n % 3` picks from the
// lists. Three consecutive values of `n` show all three states: 6, 7 and 8 give ids 5006 to 5008,
// codes OS-2025-416 to 418 and due dates on the 10th, 14th and 18th.
QJsonObject ticket(int n, const QString &client)
{
    // Texts are kept in Portuguese here and have their rows in kDirectoryPhrases, which the route
    // hands to kSampleInLanguage with the whole body.
    static const char *const stages[] = {"Usinagem", "Pintura", "Montagem"};
    static const char *const dueStates[] = {"overdue", "today", ""};
    static const char *const tones[] = {"#B91C1C", "#B45309", "#15803D"};
    return QJsonObject{
        {"id", 5000 + n},
        {"code", QStringLiteral("OS-2025-%1").arg(410 + n)},
        {"title", QStringList{"Eixo de transmissão 40 mm", "Suporte soldado para painel",
                              "Caixa de engrenagens revisada"}
                      .at(n % 3)},
        {"client", client},
        {"status_label", QStringList{"Em produção", "Aguardando material", "Concluída"}.at(n % 3)},
        {"status_tone", QJsonObject{{"fg", tones[n % 3]}, {"bg", "#FFFFFF"}}},
        {"stage_label", stages[n % 3]},
        {"due_date", QStringLiteral("2025-03-%1").arg(10 + n % 3 * 4, 2, 10, QLatin1Char('0'))},
        {"due_state", dueStates[n % 3]},
        {"responsible", QStringList{"Ana Paula Sato", "Bruno Tanaka", "Kenji Ito"}.at(n % 3)},
    };
}

/// Record `index` (from 0) of `type`, with every detail when `full`.
QJsonObject record(const QString &type, int index, bool full)
{
    // Any type other than "client" is read as a supplier. `index` is not checked, so callers keep
    // it below the count of that type.
    const bool client = type == u"client";
    const int id = index + 1;
    const QString name = QString::fromUtf8(client ? kClientNames[index] : kSupplierNames[index]);
    QJsonObject out{{"id", id}, {"name", name}};
    // One client holds nothing but its name.
    if (client && id == 12)
        return out;
    static const char *const contacts[] = {"Sr. Roberto", "Sra. Keiko", "Sr. Marcelo",
                                           "Sra. Yumi",   "",           "Sr. Hiroshi"};
    // Clients rotate through three categories by index, while a supplier's category follows its
    // kind.
    const QString category =
        client ? QStringList{"Indústria", "Comércio", "Serviços"}.at(index % 3)
               : (kindOf(index) == u"material" ? QStringLiteral("Matéria-prima")
                                               : QStringLiteral("Prestação de serviço"));
    // Every seventh record (ids 7, 14, 21 and so on) has an empty category. The key stays in the
    // object, unlike the phone below, which is left out altogether.
    out.insert(QStringLiteral("category"), index % 7 == 6 ? QString() : category);
    // The fifth entry is empty, so ids 5, 11, 17 and so on have no contact person.
    out.insert(QStringLiteral("contact"), QString::fromUtf8(contacts[index % 6]));
    // Ids 3, 7, 11 and so on get no `phone` key at all. For the others the number is derived from
    // the index: index 1 gives (04) 1245-5665. Both groups keep four digits up to index 29, which
    // gives 1553 and 5301.
    if (index % 4 != 2)
        out.insert(QStringLiteral("phone"), QStringLiteral("(0%1) %2-%3")
                                                .arg(3 + index % 4)
                                                .arg(1234 + index * 11)
                                                .arg(5678 - index * 13));
    // Set after the early return above, so client 12 carries no `status`; the list therefore
    // filters with isActive() and not with this field.
    out.insert(QStringLiteral("status"),
               isActive(index) ? QStringLiteral("active") : QStringLiteral("inactive"));
    // List rows end here; what follows is sent only when a single record is asked for by id.
    if (!full)
        return out;
    out.insert(QStringLiteral("romaji"), client ? QStringLiteral("Kokyaku %1").arg(id)
                                                : QStringLiteral("Torihikisaki %1").arg(id));
    out.insert(QStringLiteral("email"),
               QStringLiteral("contato%1@%2.jp").arg(id).arg(client ? "cli" : "forn"));
    // This supplier also falls on the empty category and the missing phone above, since its index
    // is 6.
    if (!client && id == 7) {
        out.insert(QStringLiteral("postal_code"), QStringLiteral("123-4567"));
        out.insert(QStringLiteral("address"), QStringLiteral("Tokyo"));
    } else {
        // The multiplier keeps the second group at four digits: index 0 gives 430-1000 and index
        // 29 gives 430-1493.
        out.insert(QStringLiteral("postal_code"), QStringLiteral("430-%1").arg(1000 + index * 17));
        out.insert(QStringLiteral("address"),
                   QStringLiteral("Shizuoka-ken Hamamatsu-shi Naka-ku %1-%2")
                       .arg(1 + index % 5)
                       .arg(3 + index));
    }
    out.insert(QStringLiteral("fax"),
               index % 3 == 0 ? QStringLiteral("(053) 456-%1").arg(7000 + index) : QString());
    // The id is padded with zeros to four digits, so client 3 becomes CLI-0003.
    out.insert(
        QStringLiteral("code"),
        QStringLiteral("%1-%2").arg(client ? "CLI" : "FOR").arg(id, 4, 10, QLatin1Char('0')));
    out.insert(QStringLiteral("payment_terms"),
               QStringList{"30 dias", "Fim do mês seguinte", "À vista"}.at(index % 3));
    out.insert(QStringLiteral("notes"),
               index % 2 ? QStringLiteral("Entregas somente pela manhã.") : QString());
    out.insert(QStringLiteral("web_url"),
               QStringLiteral("https://core.brisel.test/modules/%1/view.php?id=%2")
                   .arg(client ? "clients" : "suppliers")
                   .arg(id));
    // Records with an odd index (even ids) keep the empty array, so the key is present either way.
    QJsonArray tickets;
    if (index % 2 == 0) {
        // Multiplying by 3 gives each record its own block of numbers, so the work orders of two
        // clients never share an id: index 2 takes 6 to 8, index 4 takes 12 to 14. A client and a
        // supplier with the same index do share them.
        for (int n = 0; n < 3; ++n)
            tickets.append(ticket(index * 3 + n, name));
    }
    out.insert(QStringLiteral("recent_tickets"), tickets);
    return out;
}

// An empty search accepts every record. A key the record lacks reads as an empty string and cannot
// match, so client 12 is found by its name only.
bool matches(const QJsonObject &r, const QString &search)
{
    if (search.isEmpty())
        return true;
    for (const char *key : {"name", "contact", "category"}) {
        if (r.value(QLatin1String(key)).toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const KSampleRoute directoryRoute(
    "GET", "/api/mobile/brisel/v1/directory.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // Reduces the parameter to two values: a missing or unknown type is answered as suppliers,
        // and the code below need not handle a third case.
        const QString type = request.queryValue(QStringLiteral("type")) == u"client"
                                 ? QStringLiteral("client")
                                 : QStringLiteral("supplier");
        const int count = type == u"client" ? kClients : kSuppliers;
        const KSampleLang lang = kSampleLangOf(request);
        // Each answer after the authorization check goes through here, errors included, so they
        // all pass the phrase table. It captures local variables by reference and must not outlive
        // this handler.
        const auto answer = [&](int code, const QJsonObject &body) {
            kSampleJson(exchange, code,
                        QJsonDocument(kSampleInLanguage(body, lang, kDirectoryPhrases))
                            .toJson(QJsonDocument::Compact));
        };
        const QString idText = request.queryValue(QStringLiteral("id"));
        if (!idText.isEmpty()) {
            // toInt() gives 0 for text that is not a number, so `id=abc` ends in the 404 below
            // like an id out of range.
            const int id = idText.toInt();
            // This check is what keeps record() inside the name arrays.
            if (id < 1 || id > count) {
                answer(404,
                       QJsonObject{{"error", "not_found"}, {"message", "Cadastro não encontrado"}});
                return;
            }
            answer(200, QJsonObject{{"item", record(type, id - 1, true)}});
            return;
        }

        QString status = request.queryValue(QStringLiteral("status"));
        // An unknown status is not replaced: it equals neither state, so the list comes out empty
        // while the counters are still filled.
        if (status.isEmpty())
            status = QStringLiteral("active");
        const QString kind = request.queryValue(QStringLiteral("kind"));
        // Trimming turns a search of spaces alone into an empty one, which matches everything.
        const QString search = request.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray found;
        int active = 0;
        int inactive = 0;
        int materials = 0;
        int services = 0;
        // The order of the steps decides what each counter means. Kinds are counted before any
        // filter, active and inactive after the kind filter, and the results after status and
        // search as well. With `kind=service` and the default status the kinds still read 15 and
        // 10, active is 9, inactive 1, and 9 records are found.
        for (int i = 0; i < count; ++i) {
            if (type == u"supplier") {
                (kindOf(i) == u"material" ? materials : services) += 1;
                if (!kind.isEmpty() && kindOf(i) != kind)
                    continue;
            }
            (isActive(i) ? active : inactive) += 1;
            // In the asked language first, so that a search finds what the list shows.
            const QJsonObject r =
                kSampleInLanguage(record(type, i, false), lang, kDirectoryPhrases);
            // By the record's state, so that a client kept with its name alone still counts
            // among the active ones it is listed with.
            if (status != u"all" &&
                (isActive(i) ? QStringLiteral("active") : QStringLiteral("inactive")) != status)
                continue;
            if (matches(r, search))
                found.append(r);
        }
        // A missing, non-numeric, zero or negative page becomes the first one.
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
        QJsonArray items;
        // The upper bound stops at the records found, so a page just past the end gives an empty
        // array. For 26 records page 3 runs from 24 to 25 and holds two.
        for (int k = (page - 1) * kPageSize; k < std::min<int>(int(found.size()), page * kPageSize);
             ++k)
            items.append(found.at(k));
        // The comparison is strict, so a last page that is exactly full reports no more: with 24
        // records, page 2 compares 24 < 24.
        QJsonObject body{{"items", items}, {"has_more", page * kPageSize < found.size()}};
        if (page == 1) {
            body.insert(QStringLiteral("title"), type == u"client"
                                                     ? QStringLiteral("Clientes")
                                                     : QStringLiteral("Fornecedores"));
            // The first two values ignore the search and the status, so they stay put while the
            // user types; only the results follow the filters.
            body.insert(
                QStringLiteral("stats"),
                QJsonArray{
                    QJsonObject{{"key", "active"}, {"label", "Ativos"}, {"value", active}},
                    QJsonObject{{"key", "inactive"}, {"label", "Inativos"}, {"value", inactive}},
                    QJsonObject{{"key", "results"},
                                {"label", "Resultados"},
                                {"value", int(found.size())}}});
            body.insert(QStringLiteral("statuses"),
                        QJsonArray{QJsonObject{{"value", "active"}, {"label", "Ativos"}},
                                   QJsonObject{{"value", "inactive"}, {"label", "Inativos"}},
                                   QJsonObject{{"value", "all"}, {"label", "Todos"}}});
            // Clients have no kinds, so both keys are absent from their answer.
            if (type == u"supplier") {
                body.insert(QStringLiteral("kinds"), QJsonArray{QJsonObject{{"value", "material"},
                                                                            {"label", "Materiais"},
                                                                            {"count", materials}},
                                                                QJsonObject{{"value", "service"},
                                                                            {"label", "Serviços"},
                                                                            {"count", services}}});
                // The materials note also serves when no kind was chosen. Both texts have to stay
                // identical to their rows in kDirectoryPhrases, since that is where their
                // translations are.
                body.insert(
                    QStringLiteral("kind_note"),
                    kind == u"service"
                        ? QStringLiteral("Prestadores de serviço: manutenção, limpeza, "
                                         "transporte e consultoria.")
                        : QStringLiteral("Fornecedores de matéria-prima, peças e insumos."));
            }
        }
        // The rows were already put in the asked language inside the loop, for the search; the
        // title, labels and note get there only in this call.
        answer(200, body);
    });

} // namespace directory_sample
