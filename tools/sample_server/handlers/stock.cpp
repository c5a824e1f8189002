// The demo company's stock list: 130 items over four stock types (one of them empty), 25 per
// page, filtered by level, searched and sorted as the query asks.
//   GET stock_page.php?[stock_type=…]&filter=all|low|out|ok&page=N&sort=…&direction=asc|desc[&q=…]
// Texts are Portuguese, as the demo company's server writes them. Photos lie under
// data/media/uploads/stock; some items have none and one names a file that does not exist.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int kPerPage = 25;

struct StockType {
    const char *key;
    const char *label;
    const char *icon;
    int count;
};

const StockType kTypes[] = {
    {"utensils", "Utensílios", "fa-solid fa-screwdriver-wrench", 12},
    {"raw_material", "Matéria-prima", "fa-solid fa-cubes", 88},
    {"material_reuse", "Reaproveitamento", "fa-solid fa-recycle", 0},
    {"rudazo_boxes", "Caixas Rudazo", "fa-solid fa-box", 30},
};

const char *const kPhotos[] = {"bars",    "box",   "wrench", "bolts",
                               "profile", "drill", "sheet",  "pipe"};

struct Item {
    int id = 0;
    QString type;
    QString typeLabel;
    QString name;
    QString photo;
    QString measurements;
    QString dimensions;
    QString model;
    QString code;
    double qty = 0;
    double min = 0;
    QString incoming;
    QString location;
    QString category;
    QString subcategory;
    QString updatedAt;
    QString levelColor;

    [[nodiscard]] QString level() const
    {
        if (qty <= 0)
            return QStringLiteral("out");
        return qty < min ? QStringLiteral("low") : QStringLiteral("ok");
    }
    [[nodiscard]] QString levelLabel() const
    {
        const QString l = level();
        return l == u"out"   ? QStringLiteral("Zerado")
               : l == u"low" ? QStringLiteral("Baixo")
                             : QStringLiteral("Normal");
    }
};

QString number(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

QList<Item> makeItems()
{
    static const char *const utensils[] = {
        "Chave combinada",    "Furadeira de bancada", "Esmerilhadeira", "Trena 5 m",
        "Alicate de pressão", "Serra tico-tico",      "Parafusadeira",  "Morsa de bancada",
        "Nível de bolha",     "Martelo de borracha",  "Jogo de brocas", "Grampo sargento"};
    static const char *const raws[] = {
        "Barra chata aço 1020", "Tubo quadrado",     "Cantoneira",
        "Chapa xadrez",         "Perfil U",          "Barra redonda aço 6+8",
        "Chapa galvanizada",    "Tubo redondo inox", "Viga I"};
    static const char *const boxes[] = {"Caixa Rudazo P", "Caixa Rudazo M", "Caixa Rudazo G"};
    static const char *const places[] = {"Galpão A · Prateleira 3", "Galpão B · Piso",
                                         "Almoxarifado", "", "Pátio externo"};
    QList<Item> items;
    int id = 1001;
    for (const StockType &type : kTypes) {
        for (int i = 0; i < type.count; ++i, ++id) {
            Item item;
            item.id = id;
            item.type = QString::fromLatin1(type.key);
            item.typeLabel = QString::fromUtf8(type.label);
            const int n = id % 97;
            if (item.type == u"utensils") {
                item.name = QString::fromUtf8(utensils[i % 12]);
                item.model = i % 3 == 0 ? QStringLiteral("Bosch GSB %1").arg(13 + i) : QString();
                item.category = QStringLiteral("Ferramentas");
                item.subcategory = i % 2 ? QStringLiteral("Manuais") : QStringLiteral("Elétricas");
            } else if (item.type == u"raw_material") {
                item.name = QString::fromUtf8(raws[i % 9]) + QStringLiteral(" #%1").arg(i + 1);
                item.measurements =
                    QStringLiteral("%1 × %2 mm").arg(20 + (i % 7) * 5).arg(3 + i % 4);
                item.dimensions = QStringLiteral("%1 m").arg(3 + i % 4);
                item.category = QStringLiteral("Aço");
                item.subcategory = i % 3 ? QStringLiteral("Carbono") : QStringLiteral("Inox");
            } else {
                item.name =
                    QString::fromUtf8(boxes[i % 3]) + QStringLiteral(" · lote %1").arg(i + 1);
                item.dimensions =
                    QStringLiteral("%1 × %2 × %3 cm").arg(30 + (i % 3) * 10).arg(20).arg(15);
                item.category = QStringLiteral("Embalagens");
            }
            item.code = QStringLiteral("EST-%1").arg(id);
            item.qty = (n * 7) % 23;
            if (i % 11 == 4)
                item.qty = 0;
            if (item.type == u"raw_material" && i % 5 == 2)
                item.qty += 0.5;
            item.min = 5 + (n % 4) * 2;
            if (i % 6 == 1)
                item.incoming = number(2 + i % 5);
            item.location = QString::fromUtf8(places[i % 5]);
            // Some items have no photo, one names a picture that is not there.
            if (id == 1003)
                item.photo = QStringLiteral("/uploads/stock/missing.jpg");
            else if (i % 4 != 3)
                item.photo = QStringLiteral("/uploads/stock/%1.jpg")
                                 .arg(QString::fromLatin1(kPhotos[(i * 3 + id / 7) % 8]));
            item.updatedAt = QStringLiteral("2026-12-%1 %2:%3:00")
                                 .arg(1 + (id * 13) % 16, 2, 10, QLatin1Char('0'))
                                 .arg(7 + id % 10, 2, 10, QLatin1Char('0'))
                                 .arg((id * 7) % 60, 2, 10, QLatin1Char('0'));
            const QString level = item.level();
            item.levelColor = level == u"out"   ? QStringLiteral("#DC2626")
                              : level == u"low" ? QStringLiteral("#D97706")
                                                : QStringLiteral("rgb(22, 163, 74)");
            if (id == 1010)
                item.levelColor = QStringLiteral("verde"); // a colour no client can read
            items.append(item);
        }
    }
    return items;
}

QString sortText(const Item &item, const QString &sort)
{
    if (sort == u"material")
        return item.name.toLower();
    if (sort == u"dimensions")
        return (item.measurements + item.dimensions + item.model).toLower();
    if (sort == u"type")
        return item.typeLabel.toLower();
    if (sort == u"category")
        return (item.category + QLatin1Char(' ') + item.subcategory).toLower();
    if (sort == u"status")
        return item.levelLabel().toLower();
    return item.updatedAt;
}

QJsonObject itemJson(const Item &item)
{
    QJsonObject o;
    o["id"] = item.id;
    o["name"] = item.name;
    o["photo"] = item.photo;
    o["measurements"] = item.measurements;
    o["dimensions"] = item.dimensions;
    o["model"] = item.model;
    o["code"] = item.code;
    o["qty"] = number(item.qty);
    o["min"] = number(item.min);
    o["level"] = item.level();
    o["level_label"] = item.levelLabel();
    o["level_color"] = item.levelColor;
    o["incoming"] = item.incoming;
    o["location"] = item.location;
    o["type_label"] = item.typeLabel;
    o["category"] = item.category;
    o["subcategory"] = item.subcategory;
    o["updated_at"] = item.updatedAt;
    return o;
}

QJsonObject labels()
{
    QJsonObject l;
    l["search"] = QStringLiteral("Buscar nome, código, medida…");
    l["empty"] = QStringLiteral("Nenhum item encontrado");
    l["pick_type"] = QStringLiteral("Escolha um tipo de estoque para ver os itens.");
    l["movements_today"] = QStringLiteral("Movimentos hoje");
    l["incoming"] = QStringLiteral("Entrada");
    l["qty"] = QStringLiteral("Qtd");
    l["actions"] = QStringLiteral("Detalhes");
    l["col_material"] = QStringLiteral("Material");
    l["col_dimensions"] = QStringLiteral("Medidas");
    l["col_type"] = QStringLiteral("Tipo");
    l["col_category"] = QStringLiteral("Categoria");
    l["col_balance"] = QStringLiteral("Saldo");
    l["col_status"] = QStringLiteral("Situação");
    return l;
}

const KSampleRoute stockRoute(
    "GET", "/api/mobile/brisel/v1/stock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        static const QList<Item> all = makeItems();
        const QString type = request.queryValue(QStringLiteral("stock_type"));
        const QString filter = request.queryValue(QStringLiteral("filter"));
        const QString sort = request.queryValue(QStringLiteral("sort"));
        const bool asc = request.queryValue(QStringLiteral("direction")) == u"asc";
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();

        QList<Item> scope;
        for (const Item &item : all) {
            if (!type.isEmpty() && item.type != type)
                continue;
            if (!q.isEmpty() && !(item.name + QLatin1Char(' ') + item.code + QLatin1Char(' ') +
                                  item.measurements + QLatin1Char(' ') + item.dimensions)
                                     .toLower()
                                     .contains(q))
                continue;
            scope.append(item);
        }
        QJsonObject summary;
        summary["total"] = int(scope.size());
        summary["movements_today"] = 4;
        summary["incoming_parts"] = 0;
        for (const char *level : {"low", "out", "ok"}) {
            summary[QLatin1String(level)] =
                int(std::count_if(scope.cbegin(), scope.cend(), [&](const Item &i) {
                    return i.level() == QLatin1String(level);
                }));
        }
        QList<Item> shown;
        for (const Item &item : std::as_const(scope)) {
            if (filter.isEmpty() || filter == u"all" || item.level() == filter)
                shown.append(item);
        }
        std::stable_sort(shown.begin(), shown.end(), [&](const Item &a, const Item &b) {
            if (sort == u"balance")
                return asc ? a.qty < b.qty : a.qty > b.qty;
            const int c = QString::localeAwareCompare(sortText(a, sort), sortText(b, sort));
            return asc ? c < 0 : c > 0;
        });
        const int totalPages = std::max<int>(1, int((shown.size() + kPerPage - 1) / kPerPage));
        const int page =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, totalPages);
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * kPerPage;
             i < shown.size() && i < qsizetype(page) * kPerPage; ++i)
            items.append(itemJson(shown.at(i)));

        QJsonArray types;
        for (const StockType &t : kTypes) {
            QJsonObject o;
            o["key"] = QLatin1String(t.key);
            o["label"] = QString::fromUtf8(t.label);
            o["icon"] = QLatin1String(t.icon);
            o["count"] = t.count;
            types.append(o);
        }
        QJsonArray filters;
        const char *const filterRows[][3] = {{"all", "Todos", ""},
                                             {"low", "Abaixo do mínimo", "#D97706"},
                                             {"out", "Zerados", "#DC2626"},
                                             {"ok", "Normais", "#16A34A"}};
        for (const auto &row : filterRows) {
            QJsonObject o;
            o["value"] = QLatin1String(row[0]);
            o["label"] = QString::fromUtf8(row[1]);
            o["color"] = QLatin1String(row[2]);
            filters.append(o);
        }
        QString title = QStringLiteral("Estoque");
        for (const StockType &t : kTypes) {
            if (type == QLatin1String(t.key))
                title = QString::fromUtf8(t.label);
        }

        QJsonObject answer;
        answer["ok"] = true;
        answer["title"] = title;
        answer["subtitle"] = QStringLiteral("Saldos, níveis e entradas do almoxarifado");
        answer["stock_type"] = type;
        answer["scoped"] = true;
        answer["labels"] = labels();
        answer["summary"] = summary;
        answer["types"] = types;
        answer["filters"] = filters;
        answer["all_total"] = int(all.size());
        answer["page"] = page;
        answer["total_pages"] = totalPages;
        answer["items"] = items;
        answer["web_url"] = base + QStringLiteral("/modules/cadastros/material_stock/index.php") +
                            (type.isEmpty() ? QString() : QStringLiteral("?stock_type=") + type);
        answer["can_create"] = type == u"utensils";
        if (type == u"utensils") {
            answer["create_target"] = QJsonObject{
                {"route", "web"},
                {"args",
                 QJsonObject{{"url", base + QStringLiteral("/modules/cadastros/material_stock/"
                                                           "create.php?stock_type=utensils")}}}};
        }
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
