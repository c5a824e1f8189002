// The company's shared 3D / 2D previews:
//   GET preview3d_list_page.php  eight previews in pt, ja or en by ui_lang (labels, subtitle):
//       three pictures under /uploads/previews/ (one expired, one behind a password), models
//       and drawings opened in the browser, one both active and expired, one neither, one
//       without an address, links to orders and drawings; the counts are the server's.
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace preview3d_sample {

enum Lang { Pt, Ja, En };

Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == Ja ? ja : lang == En ? en : pt);
}

const QString kViewer = QStringLiteral("https://core.brisel.test/modules/preview3d/view.php?k=");

struct Preview {
    const char *name;
    const char *original;
    const char *creator;
    const char *size;
    const char *created;
    const char *link;
    const char *thumb;
    const char *open;
    bool image, active, expired, password, linked;
};

QJsonObject item(const Preview &p)
{
    const QString open = QString::fromUtf8(p.open);
    return QJsonObject{
        {"name", p.name},
        {"original_name", p.original},
        {"creator_name", p.creator},
        {"file_size_label", p.size},
        {"created_at_label", p.created},
        {"link_label", p.link},
        {"thumbnail_url", p.thumb},
        {"open_url", open.startsWith(u'/') || open.isEmpty() ? open : kViewer + open},
        {"is_image", p.image},
        {"is_active", p.active},
        {"is_expired", p.expired},
        {"has_password", p.password},
        {"has_link", p.linked},
    };
}

QJsonObject page(Lang lang)
{
    const Preview items[] = {
        {"Flange DN80 — montagem", "FLANGE_DN80_ASSY.glb", "Ana Lima", "155 KB", "12/12 09:40",
         "OS-2291", "/uploads/previews/flange-dn80.png", "a81f", false, true, false, false, true},
        {"Suporte 42B — desenho", "suporte-42b.dxf", "Carlos Lima", "1 KB", "10/12 16:05", "",
         "/uploads/previews/suporte-42b.png", "c33d", false, true, false, true, false},
        {"Layout da linha 2", "layout_linha2.png", "Mariana Costa", "1 KB", "08/12 11:20",
         "Linha 2", "/uploads/previews/layout-linha2.png", "/uploads/previews/layout-linha2.png",
         true, true, false, false, true},
        {"Foto da peça usinada", "peca_usinada.png", "Ana Lima", "2 KB", "01/12 14:02", "",
         "/uploads/previews/flange-dn80.png", "/uploads/previews/flange-dn80.png", true, false,
         true, false, false},
        {"Gabarito de solda (revisão antiga)", "GABARITO_SOLDA_R1.step", "Carlos Lima", "2.4 MB",
         "20/11 08:15", "", "", "d09e", false, true, true, false, false},
        {"Proteção da prensa", "protecao_prensa.stl", "Mariana Costa", "880 KB", "18/11 10:44", "",
         "", "e51b", false, false, false, false, false},
        {"Esboço do carrinho", "carrinho_v2.png", "Ana Lima", "2 KB", "15/11 17:30", "",
         "/uploads/previews/suporte-42b.png", "/uploads/previews/suporte-42b.png", true, true,
         false, true, false},
        {"Tampa do painel (sem arquivo)", "tampa_painel.glb", "Carlos Lima", "", "", "", "", "",
         false, true, false, false, false},
    };
    QJsonArray list;
    for (const Preview &p : items)
        list.append(item(p));
    return QJsonObject{
        {"title", pick(lang, "3D / 2D — Lista", "3D / 2D 一覧", "3D / 2D List")},
        {"subtitle", pick(lang, "Modelos, desenhos e imagens compartilhados pela engenharia.",
                          "設計が共有したモデル・図面・画像です。",
                          "Models, drawings and pictures shared by engineering.")},
        {"labels",
         QJsonObject{
             {"search_ph",
              pick(lang, "Buscar por nome, vínculo, criador ou tipo",
                   "名前・リンク・作成者・種類で検索", "Search by name, link, creator or type")},
             {"all", pick(lang, "Todos", "すべて", "All")},
             {"active", pick(lang, "Ativos", "有効", "Active")},
             {"expired", pick(lang, "Expirados", "期限切れ", "Expired")},
             {"password", pick(lang, "Com senha", "パスワード付き", "Password")},
             {"linked", pick(lang, "Vinculados", "リンク済み", "Linked")},
             {"empty_filter", pick(lang, "Nenhuma prévia com esse filtro",
                                   "この条件のプレビューはありません", "No preview matches")},
             {"lbl_expired", pick(lang, "Expirado", "期限切れ", "Expired")},
             {"lbl_active", pick(lang, "Ativo", "有効", "Active")},
             {"lbl_password", pick(lang, "Senha", "パスワード", "Password")},
             {"lbl_linked", pick(lang, "Vinculado", "リンク", "Linked")},
         }},
        {"stats",
         QJsonObject{{"total", 8}, {"active", 5}, {"expired", 2}, {"password", 2}, {"linked", 2}}},
        {"items", list},
    };
}

const KSampleRoute kPreview3dListPage(
    "GET", "/api/mobile/brisel/v1/preview3d_list_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const Lang lang = langOf(exchange->request().queryValue(QStringLiteral("ui_lang")));
        kSampleJson(exchange, 200, QJsonDocument(page(lang)).toJson(QJsonDocument::Compact));
    });

} // namespace preview3d_sample
