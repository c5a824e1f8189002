// The print-media studio:
//   GET  media_studio_page.php?template&size&pair&second[&doclang]   the studio's page: its
//        frame in the interface language (ui_lang), the documents in the document language
//        (pt by default); an unknown template selects "institutional"
//   POST media_studio_page.php {"op":"pdf",…}   a one-page PDF of the choice; a sheet of cards
//        answers 2 s late, the model "broken" fails with 500
#include "auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

namespace media_studio_sample {

// The studio's maps are shown in their order (the tree, papers, languages, models), which
// QJsonObject would sort: they are written as JSON text in the order given.
using Entries = QList<std::pair<QString, QByteArray>>;

// Serialises one value of any JSON kind. QJsonDocument holds only an array or an object at its
// top, so the value is put in a one-element array and the brackets are cut off again.
QByteArray json(const QJsonValue &value)
{
    // For the string a the document is ["a"], 5 bytes long; mid(1, 3) leaves "a" with its quotes.
    // The number 9 goes from [9] to 9. The cut relies on the Compact format, since the indented
    // one puts line breaks inside the brackets.
    QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// Joins the pairs into an object in list order. The values must already be JSON text, because they
// are pasted in unescaped; only the keys go through json(). A key given twice would be written
// twice.
QByteArray ordered(const Entries &entries)
{
    // An empty list gives {}, which the empty "archive" group of tree() relies on.
    QByteArray out = "{";
    for (const auto &[key, value] : entries) {
        // Only the opening brace is there before the first pair, so a size above 1 means that a
        // pair has been written and a comma is due: {"a":1 then ,"b":2.
        if (out.size() > 1)
            out += ',';
        out += json(key) + ':' + value;
    }
    return out + '}';
}

// The same for values that are not yet text: each is serialised first, then joined by the overload
// above. Only this outer level keeps its order; an object inside a value is still a QJsonObject
// and comes out with its keys sorted.
QByteArray ordered(const QList<std::pair<QString, QJsonValue>> &entries)
{
    Entries raw;
    for (const auto &[key, value] : entries)
        raw.append({key, json(value)});
    return ordered(raw);
}

// The frame's labels in one language, grouped as page() sends them: copy, card_copy, card_labels,
// library_copy and calibration_copy. They are plain QJsonObjects because the reader looks labels
// up by key and their order carries no meaning.
struct Texts {
    QJsonObject copy, card, labels, library, calibration;
};

// Picks the frame's labels by interface language code. The three branches carry the same keys, so
// a label added to one has to be added to the other two, or it will be absent from the page in
// those languages.
Texts textsFor(const QString &lang)
{
    Texts t;
    // Japanese is matched as "jp" only; the route turns "ja" into "jp" before it calls page().
    if (lang == u"jp") {
        t.copy = {{"crumb", "印刷スタジオ"},
                  {"models", "モデル"},
                  {"language", "文書の言語"},
                  {"library", "ライブラリ"},
                  {"catalog", "カタログ"},
                  {"catalog_hint", "モデルを選ぶとプレビューが表示されます。"},
                  {"preview", "プレビュー"},
                  {"settings", "設定"},
                  {"editor", "テキスト編集"},
                  {"editor_hint", "用紙サイズと文言を選んでください。"},
                  {"a5_pair", "A5 を 2 枚並べる"},
                  {"a5_pair_hint", "A4 用紙に 2 つのモデルを印刷します。"},
                  {"second_model", "2 つ目のモデル"},
                  {"field_reference", "参照"},
                  {"field_title", "タイトル"},
                  {"field_tagline", "サブタイトル"},
                  {"field_cta", "案内文"},
                  {"date", "日付を印刷"},
                  {"reset", "元に戻す"},
                  {"print", "印刷"},
                  {"print_tip", "印刷前にプレビューを更新してください。"}};
        t.card = {{"type", "カード"},
                  {"source", "社員名簿から"},
                  {"source_company", "会社情報から"},
                  {"quantity", "枚数"},
                  {"manual", "手差しトレイを使ってください。"},
                  {"single_pdf", "カード 1 枚 (PDF)"},
                  {"sheet_pdf", "シートを印刷"}};
        t.labels = {{"paper_model", "用紙"},
                    {"columns", "列"},
                    {"rows", "行"},
                    {"left_margin", "左余白 (mm)"},
                    {"top_margin", "上余白 (mm)"},
                    {"horizontal_gap", "横の間隔 (mm)"},
                    {"vertical_gap", "縦の間隔 (mm)"},
                    {"duplex", "両面印刷"},
                    {"long_edge", "長辺とじ"},
                    {"short_edge", "短辺とじ"},
                    {"print_note", "倍率 100% で印刷してください。"}};
        t.library = {{"pages", "ページ"},
                     {"source", "出典"},
                     {"synced", "同期"},
                     {"lang_note", "この文書は選んだ言語で印刷されます。"},
                     {"sync_hint", "ライブラリは毎晩同期されます。"},
                     {"open", "サイトで開く"},
                     {"pdf_wait", "PDF を作成しています…"}};
        t.calibration = {{"offset_x", "横のずれ (mm)"},
                         {"offset_y", "縦のずれ (mm)"},
                         {"back_scale", "裏面の倍率 (%)"},
                         {"scale", "倍率 (%)"},
                         {"help", "試し刷りをして、ずれを測ってください。"},
                         {"section", "プリンターの調整"}};
    } else if (lang == u"en" || lang == u"tl") {
        // Tagalog has no labels of its own and shares the English ones.
        t.copy = {{"crumb", "Print studio"},
                  {"models", "models"},
                  {"language", "Document language"},
                  {"library", "Library"},
                  {"catalog", "Catalogue"},
                  {"catalog_hint", "Pick a model to see its preview."},
                  {"preview", "Preview"},
                  {"settings", "Settings"},
                  {"editor", "Texts"},
                  {"editor_hint", "Choose the paper size and the wording."},
                  {"a5_pair", "Two A5 on one sheet"},
                  {"a5_pair_hint", "Prints two models side by side on A4."},
                  {"second_model", "Second model"},
                  {"field_reference", "Reference"},
                  {"field_title", "Title"},
                  {"field_tagline", "Tagline"},
                  {"field_cta", "Call to action"},
                  {"date", "Print the date"},
                  {"reset", "Reset"},
                  {"print", "Print"},
                  {"print_tip", "Refresh the preview before printing."}};
        t.card = {{"type", "Card"},
                  {"source", "From the staff directory"},
                  {"source_company", "From the company profile"},
                  {"quantity", "Copies"},
                  {"manual", "Use the manual feed tray."},
                  {"single_pdf", "One card (PDF)"},
                  {"sheet_pdf", "Print a sheet"}};
        t.labels = {{"paper_model", "Paper"},
                    {"columns", "Columns"},
                    {"rows", "Rows"},
                    {"left_margin", "Left margin (mm)"},
                    {"top_margin", "Top margin (mm)"},
                    {"horizontal_gap", "Horizontal gap (mm)"},
                    {"vertical_gap", "Vertical gap (mm)"},
                    {"duplex", "Duplex"},
                    {"long_edge", "Long edge"},
                    {"short_edge", "Short edge"},
                    {"print_note", "Print at 100 % scale."}};
        t.library = {{"pages", "Pages"},
                     {"source", "Source"},
                     {"synced", "Synced"},
                     {"lang_note", "This document prints in the chosen language."},
                     {"sync_hint", "The library is synced every night."},
                     {"open", "Open on the site"},
                     {"pdf_wait", "Building the PDF…"}};
        t.calibration = {{"offset_x", "Horizontal offset (mm)"},
                         {"offset_y", "Vertical offset (mm)"},
                         {"back_scale", "Back side scale (%)"},
                         {"scale", "Scale (%)"},
                         {"help", "Print a test sheet and measure the shift."},
                         {"section", "Printer calibration"}};
    } else {
        // Portuguese is the fallback: "pt" lands here, and so does any code not tested above.
        t.copy = {{"crumb", "Estúdio de impressão"},
                  {"models", "modelos"},
                  {"language", "Idioma do documento"},
                  {"library", "Biblioteca"},
                  {"catalog", "Catálogo"},
                  {"catalog_hint", "Escolha um modelo para ver a prévia."},
                  {"preview", "Prévia"},
                  {"settings", "Ajustes"},
                  {"editor", "Textos"},
                  {"editor_hint", "Escolha o tamanho do papel e os textos."},
                  {"a5_pair", "Dois A5 na mesma folha"},
                  {"a5_pair_hint", "Imprime dois modelos lado a lado em A4."},
                  {"second_model", "Segundo modelo"},
                  {"field_reference", "Referência"},
                  {"field_title", "Título"},
                  {"field_tagline", "Subtítulo"},
                  {"field_cta", "Chamada"},
                  {"date", "Imprimir a data"},
                  {"reset", "Restaurar"},
                  {"print", "Imprimir"},
                  {"print_tip", "Atualize a prévia antes de imprimir."}};
        t.card = {{"type", "Cartão"},
                  {"source", "Do cadastro de colaboradores"},
                  {"source_company", "Do perfil da empresa"},
                  {"quantity", "Quantidade"},
                  {"manual", "Use a bandeja manual."},
                  {"single_pdf", "Um cartão (PDF)"},
                  {"sheet_pdf", "Imprimir folha"}};
        t.labels = {{"paper_model", "Papel"},
                    {"columns", "Colunas"},
                    {"rows", "Linhas"},
                    {"left_margin", "Margem esquerda (mm)"},
                    {"top_margin", "Margem superior (mm)"},
                    {"horizontal_gap", "Espaço horizontal (mm)"},
                    {"vertical_gap", "Espaço vertical (mm)"},
                    {"duplex", "Frente e verso"},
                    {"long_edge", "Borda longa"},
                    {"short_edge", "Borda curta"},
                    {"print_note", "Imprima em escala de 100 %."}};
        t.library = {{"pages", "Páginas"},
                     {"source", "Origem"},
                     {"synced", "Sincronizado"},
                     {"lang_note", "Este documento sai no idioma escolhido."},
                     {"sync_hint", "A biblioteca é sincronizada toda noite."},
                     {"open", "Abrir no site"},
                     {"pdf_wait", "Gerando o PDF…"}};
        t.calibration = {{"offset_x", "Deslocamento horizontal (mm)"},
                         {"offset_y", "Deslocamento vertical (mm)"},
                         {"back_scale", "Escala do verso (%)"},
                         {"scale", "Escala (%)"},
                         {"help", "Imprima uma folha de teste e meça o desvio."},
                         {"section", "Calibração da impressora"}};
    }
    return t;
}

// Builds a model's printed texts. All four keys are present even when a text is empty, and they
// are the same names that render() reads from a POST body for the edited texts.
QJsonObject content(const char *title, const char *tagline, const char *reference, const char *cta)
{
    return {{"title", title}, {"tagline", tagline}, {"reference", reference}, {"cta", cta}};
}

// The models' printed texts in the other document languages (names stay as written).
constexpr KSamplePhrase kPrinted[] = {
    {"Peças usinadas desde 1998", "1998年からの機械加工部品", "Machined parts since 1998"},
    {"Hamamatsu · Shizuoka", "浜松 · 静岡", "Hamamatsu · Shizuoka"},
    {"Fale conosco: 053-000-1200", "お問い合わせ: 053-000-1200", "Contact us: 053-000-1200"},
    {"Proibido fumar", "禁煙", "No smoking"},
    {"Área de produção", "生産エリア", "Production area"},
    {"Cuidado: piso molhado", "注意：床がぬれています", "Caution: wet floor"},
    {"Reunião geral", "全体会議", "All-hands meeting"},
    {"Sexta-feira, 16h, refeitório", "金曜日 16時、食堂", "Friday, 4 pm, canteen"},
    {"Presença obrigatória", "全員参加", "Attendance required"},
    {"Ramais internos", "内線番号", "Internal extensions"},
    {"Recepção 100 · Produção 210", "受付 100 · 生産 210", "Reception 100 · Production 210"},
    {"Emergência: 119", "緊急: 119", "Emergency: 119"},
    {"Rascunho", "下書き", "Draft"},
};

using Models = QList<std::pair<QString, QJsonValue>>;

// Declared ahead because the overload below calls it before its definition.
Models catalog();

/// The models, their printed texts in the document's language `lang`.
Models catalog(const QString &lang)
{
    // Starts from the Portuguese catalogue and replaces only the "content" block of each model;
    // name, variant_label and type_label stay as catalog() wrote them.
    Models models = catalog();
    const KSampleLang printed = kSampleLangOf(lang);
    // The list is a local copy, so changing it in place leaves nothing behind for the next
    // request. toObject() returns a copy too, which is why the changed model has to be assigned
    // back to value.
    for (auto &[key, value] : models) {
        QJsonObject model = value.toObject();
        model["content"] = kSampleInLanguage(model.value("content").toObject(), printed, kPrinted);
        value = model;
    }
    return models;
}

// The studio's own models with their Portuguese texts, in the order they are shown. tree() refers
// to them by key, so renaming one means changing it there too. Two keys have a further role:
// "institutional" is what page() selects for an unknown template, and "broken" is the one the
// route refuses to render.
Models catalog()
{
    return {
        {"institutional",
         QJsonObject{{"name", "Capa institucional"},
                     {"variant_label", "Padrão"},
                     {"type_label", "Capa"},
                     {"family", "cover"},
                     {"content", content("Acme Indústria", "Peças usinadas desde 1998",
                                         "Hamamatsu · Shizuoka", "Fale conosco: 053-000-1200")}}},
        {"no-smoking",
         QJsonObject{{"name", "Proibido fumar"},
                     {"variant_label", "Placa"},
                     {"type_label", "Aviso"},
                     {"kind", "sign"},
                     {"family", "sign"},
                     {"content", content("Proibido fumar", "Área de produção", "NR-23", "")}}},
        {"wet-floor", QJsonObject{{"name", "Piso molhado"},
                                  {"variant_label", "Placa"},
                                  {"type_label", "Aviso"},
                                  {"kind", "sign"},
                                  {"family", "sign"},
                                  {"content", content("Cuidado: piso molhado", "", "", "")}}},
        {"meeting-notice",
         QJsonObject{{"name", "Aviso de reunião"},
                     {"variant_label", "Quadro"},
                     {"type_label", "Aviso"},
                     {"family", "notice"},
                     {"content", content("Reunião geral", "Sexta-feira, 16h, refeitório",
                                         "RH-2025-04", "Presença obrigatória")}}},
        {"phone-list",
         QJsonObject{{"name", "Ramais"},
                     {"variant_label", "Lista"},
                     {"type_label", "Telefones"},
                     {"family", "telephone"},
                     {"content", content("Ramais internos", "Recepção 100 · Produção 210", "TEL-01",
                                         "Emergência: 119")}}},
        {"broken", QJsonObject{{"name", "Modelo em revisão"},
                               {"variant_label", "Rascunho"},
                               {"type_label", "Capa"},
                               {"family", "cover"},
                               {"content", content("Rascunho", "", "", "")}}},
    };
}

// The library documents. They have no "content" block and take no language, so the page lists them
// alike for every doclang, and render() finds only a name here to print as the heading.
Models docs()
{
    return {{"handbook",
             QJsonObject{{"name", "Manual do colaborador"},
                         {"variant_label", "Edição 2025"},
                         {"type_label", "Manual"},
                         {"hint", "Regras da casa, segurança e benefícios."},
                         {"pages", 4},
                         {"source", "Biblioteca da empresa"},
                         {"synced", "2025-03-02 08:10"},
                         {"lang_note", true},
                         {"site_url", "https://acme.brisel.test/modules/biblioteca/manual"}}}};
}

/// The cards, a person's role printed in the document's language `lang`.
Models cards(const QString &lang = QStringLiteral("pt"))
{
    // Of these fields only the role depends on lang. The company card has no role, and render()
    // then leaves that line out. Callers that need just the keys, such as the check in page(), can
    // use the default language.
    return {
        {"card-ana", QJsonObject{{"name", "Cartão · Ana Lima"},
                                 {"type_label", "Cartão pessoal"},
                                 {"person", "Ana Lima"},
                                 {"role", kSampleRoleOf(kSampleDemoPerson(), kSampleLangOf(lang))},
                                 {"email", "ana@velmar.test"},
                                 {"company", false}}},
        {"card-acme", QJsonObject{{"name", "Cartão da empresa"},
                                  {"type_label", "Cartão institucional"},
                                  {"person", "Acme Indústria"},
                                  {"email", "contato@acme.test"},
                                  {"company", true}}}};
}

// Builds the navigation tree as nested JSON text: group, then item, then type, then a list of
// model keys. The type names have to appear in the "types" map of page(), and the keys in
// catalog(), docs() or cards(), since the tree itself holds no names for them.
QByteArray tree()
{
    // The types arrive as ready JSON text made by keys(), hence ordered() for them and json() for
    // the two plain strings.
    const auto item = [](const char *icon, const char *name, const Entries &types) {
        return ordered(
            Entries{{"icon", json(icon)}, {"name", json(name)}, {"types", ordered(types)}});
    };
    // The count is given by hand and not derived from the items, so it has to be changed together
    // with them. "signs" says 4 for no-smoking, wet-floor, meeting-notice and phone-list.
    const auto group = [](const char *icon, const char *label, int count, const Entries &items) {
        return ordered(Entries{{"icon", json(icon)},
                               {"label", json(label)},
                               {"count", json(count)},
                               {"items", ordered(items)}});
    };
    // A key list is a JSON array, which keeps its order by itself, so json() is enough here.
    const auto keys = [](const QStringList &list) {
        return json(QJsonArray::fromStringList(list));
    };
    // A model may hang in more than one place: meeting-notice is under both "signs" and "covers".
    // The group counts therefore add up to 4 + 3 + 1 + 2 + 0 = 10, while there are 9 different
    // models.
    return ordered(Entries{
        {"signs",
         group("fas fa-triangle-exclamation", "Placas e avisos", 4,
               {{"safety", item("fas fa-helmet-safety", "Segurança",
                                {{"sign", keys({"no-smoking", "wet-floor"})},
                                 {"notice", keys({"meeting-notice"})}})},
                {"phones", item("fas fa-phone", "Ramais", {{"list", keys({"phone-list"})}})}})},
        {"covers", group("fas fa-book-open", "Capas", 3,
                         {{"cover", item("fas fa-building", "Institucional",
                                         {{"cover", keys({"institutional", "broken"})}})},
                          {"meetings", item("fas fa-people-group", "Reuniões",
                                            {{"notice", keys({"meeting-notice"})}})}})},
        {"library",
         group("fas fa-folder-open", "Biblioteca", 1,
               {{"handbook", item("fas fa-file-lines", "Manual", {{"doc", keys({"handbook"})}})}})},
        {"cards", group("fas fa-id-card", "Cartões", 2,
                        {{"staff", item("fas fa-address-card", "Equipe",
                                        {{"person", keys({"card-ana"})},
                                         {"company", keys({"card-acme"})}})}})},
        {"archive", group("fas fa-box-archive", "Arquivo", 0, {})},
    });
}

// Looks a key up by exact, case-sensitive comparison. Models is a list of pairs and not a map, so
// this walks it from the start.
bool listed(const Models &models, const QString &key)
{
    return std::any_of(models.begin(), models.end(),
                       [&](const auto &entry) { return entry.first == key; });
}

// Assembles the whole answer to a page request as ordered JSON text. Two languages run through it
// side by side: uiLang picks the title and the frame's labels, lang goes to the printed texts of
// the models and the role on the card.
QByteArray page(const QString &host, const QString &asked, const QString &lang,
                const QString &uiLang)
{
    const Texts t = textsFor(uiLang);
    // A template may name a model, a document or a card, so all three lists are searched. Their
    // keys do not depend on the language, and the calls without one are enough.
    const bool known = listed(catalog(), asked) || listed(docs(), asked) || listed(cards(), asked);
    // The link back to the web studio uses the host the request came in on, always with https.
    const QString origin = QStringLiteral("https://") + host;
    // English serves every code other than "jp" and "pt", which covers Tagalog just as in
    // textsFor(). An empty code would end up here as English, so the route fills in "pt"
    // beforehand.
    const QString title = uiLang == u"jp"   ? QStringLiteral("印刷スタジオ")
                          : uiLang == u"pt" ? QStringLiteral("Estúdio de impressão")
                                            : QStringLiteral("Print studio");
    // Wraps a text as {"label": …}; the paper list below uses the same shape as the types.
    const auto typeLabel = [](const char *label) { return QJsonObject{{"label", label}}; };
    // The number sent as "count" is the total of different entries, 6 models + 1 document + 2
    // cards = 9, and is written by hand, so it must follow any change to those lists. "doclang"
    // goes back exactly as it was asked, while "selected" is replaced when the template is not
    // known.
    return ordered(Entries{
        {"title", json(title)},
        {"copy", json(t.copy)},
        {"card_copy", json(t.card)},
        {"card_labels", json(t.labels)},
        {"library_copy", json(t.library)},
        {"calibration_copy", json(t.calibration)},
        {"languages",
         ordered(QList<std::pair<QString, QJsonValue>>{{"pt", QJsonArray{"pt", "Português"}},
                                                       {"jp", QJsonArray{"jp", "日本語"}},
                                                       {"en", QJsonArray{"en", "English"}},
                                                       {"tl", QJsonArray{"tl", "Tagalog"}}})},
        {"count", json(9)},
        {"tree", tree()},
        {"types",
         ordered(QList<std::pair<QString, QJsonValue>>{{"sign", typeLabel("Placas")},
                                                       {"notice", typeLabel("Avisos")},
                                                       {"list", typeLabel("Listas")},
                                                       {"cover", typeLabel("Capas")},
                                                       {"doc", typeLabel("Documentos")},
                                                       {"person", typeLabel("Pessoais")},
                                                       {"company", typeLabel("Da empresa")}})},
        {"catalog", ordered(catalog(lang))},
        {"docs", ordered(docs())},
        {"cards", ordered(cards(lang))},
        {"papers", ordered(QList<std::pair<QString, QJsonValue>>{
                       {"a4_plain", typeLabel("A4 comum (corte manual)")},
                       {"a_one_51002", typeLabel("A-one 51002 (10 por folha)")},
                       {"custom_a4", typeLabel("A4 personalizado")}})},
        {"web_url", json(origin + QStringLiteral("/modules/media/studio?from=app"))},
        {"doclang", json(lang)},
        {"selected", json(known ? asked : QStringLiteral("institutional"))},
    });
}

// A one-page PDF that names what was asked for.
QByteArray render(const QJsonObject &body)
{
    // The size is kept as sent because it is also printed in the last line; the paper itself is
    // chosen from it further down.
    const QString size = body.value("size").toString();
    // The mere presence of "output" marks a card request, whatever its value; the route separately
    // looks for the value "sheet" to delay the answer.
    const bool card = body.contains("output");
    // The writer puts the PDF into this memory buffer, which has to outlive it and is therefore
    // declared outside the inner block.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter and then the writer are destroyed at its end, and
        // only that completes the PDF. Reading the buffer while they are still alive would give a
        // truncated file.
        QPdfWriter writer(&buffer);
        // A missing or unknown size falls back to A4.
        const QPageSize::PageSizeId id = size == u"A3"   ? QPageSize::A3
                                         : size == u"A5" ? QPageSize::A5
                                                         : QPageSize::A4;
        // Size and orientation are set before the painter starts, since a later change would not
        // affect the page already begun.
        writer.setPageSize(QPageSize(id));
        // The condition groups as (pair or card), so a paired print and a card of either kind lie
        // landscape, and the rest stand portrait.
        writer.setPageOrientation(body.value("pair").toBool() || card ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
        writer.setTitle(body.value("template").toString());
        QPainter painter(&writer);
        // The model as the server knows it: its name, and a card's person.
        const QString key = body.value("template").toString();
        // Stays empty when the key is in none of the three lists; the lookups below then yield
        // empty strings and the page is still drawn. The search does not stop at a hit, which is
        // harmless as long as a key is used in one list only.
        QJsonObject model;
        for (const Models &family : {catalog(), docs(), cards()})
            for (const auto &[name, value] : family)
                if (name == key)
                    model = value.toObject();
        // Font sizes are in points, but positions are in the writer's dots, 1200 to the inch by
        // default: x = 600 is half an inch and y = 900 three quarters of an inch inside the
        // margins.
        painter.setFont(QFont(QStringLiteral("Sans"), 22, QFont::Bold));
        int y = 900;
        // The heading is the first non-empty of the edited title, the person, the model's name and
        // the raw key. Without a title, card-ana prints "Ana Lima", handbook prints "Manual do
        // colaborador", and an unknown key prints itself.
        QString heading = body.value("title").toString();
        if (heading.isEmpty())
            heading = model.value("person").toString();
        if (heading.isEmpty())
            heading = model.value("name").toString();
        painter.drawText(600, y, heading.isEmpty() ? key : heading);
        painter.setFont(QFont(QStringLiteral("Sans"), 12));
        // Gathers the lines under the heading: role and email from the server's own model, then
        // the texts from the request. Empty ones are skipped, so they leave no gap on the page.
        QStringList lines;
        for (const char *field : {"role", "email"})
            if (const QString v = model.value(field).toString(); !v.isEmpty())
                lines << v;
        for (const char *field : {"tagline", "reference", "cta"})
            if (const QString v = body.value(field).toString(); !v.isEmpty())
                lines << v;
        // "copies" has to arrive as a JSON string, because toString() gives an empty text for a
        // number. Output "sheet", paper "a4_plain" and copies "10" print "sheet · a4_plain · 10
        // cópias". Passing the three values to one arg() call keeps a percent sign in one of them
        // from being taken for a placeholder.
        if (card)
            lines << QStringLiteral("%1 · %2 · %3 cópias")
                         .arg(body.value("output").toString(), body.value("paper").toString(),
                              body.value("copies").toString());
        // Added in every case, so the page has at least this line. It shows the size as requested,
        // even where the paper fell back to A4.
        lines << QStringLiteral("%1 · %2").arg(size, body.value("doclang").toString());
        for (const QString &line : lines) {
            // Moves down before drawing, so the first line sits at 900 + 520 = 1420 and the second
            // at 1940, clear of the heading. There is no page break: the lines are few enough for
            // one page.
            y += 520;
            painter.drawText(600, y, line);
        }
    }
    // The returned array shares or copies the buffer's bytes, so it stays valid after the buffer
    // is gone.
    return buffer.data();
}

// One handler serves both uses of the address: POST makes a PDF, and any other method gets the
// page.
const KSampleRoute studioRoute(
    "*", "/api/mobile/brisel/v1/media_studio_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Checked before the method is looked at, so the page and the PDF need the same sign-in.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method != "POST") {
            // The document's language is passed on as given; only a missing one becomes
            // Portuguese.
            QString lang = request.queryValue(QStringLiteral("doclang"));
            if (lang.isEmpty())
                lang = QStringLiteral("pt");
            // The frame speaks the interface's language whatever language the document is in.
            QString uiLang = request.queryValue(QStringLiteral("ui_lang"));
            // The interface may send the standard code "ja", while textsFor() and the title in
            // page() know Japanese as "jp".
            if (uiLang == u"ja")
                uiLang = QStringLiteral("jp");
            // Needed although textsFor() falls back to Portuguese by itself: the title in page()
            // is Portuguese only for an exact "pt".
            if (uiLang.isEmpty())
                uiLang = QStringLiteral("pt");
            kSampleJson(
                exchange, 200,
                page(request.host(), request.queryValue(QStringLiteral("template")), lang, uiLang));
            return;
        }
        // A body that is not a JSON object becomes an empty one instead of an error, and render()
        // then draws an A4 portrait page with its defaults. The "op" field is not looked at.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Answered before anything is rendered. The model is a normal entry of the catalogue and
        // can be selected on the page, so a client can reach this failure by printing it.
        if (body.value("template").toString() == u"broken") {
            kSampleJson(exchange, 500, R"({"message":"Falha ao gerar o PDF"})");
            return;
        }
        // Rendered here for both answers, so the delayed one below needs neither the request nor
        // the body later on.
        const QByteArray pdf = render(body);
        const KHeaderList headers{{"Content-Type", "application/pdf"}};
        // Only a whole sheet is held back; a single card is answered at once, like the other
        // models.
        if (body.value("output").toString() == u"sheet") {
            // The lambda holds the exchange by shared pointer, which keeps it alive for the 2000
            // ms after this handler returns, and owns copies of the headers and the PDF. The
            // server is the timer's context object, so the answer is dropped if the server is
            // destroyed first.
            QTimer::singleShot(2000, &server,
                               [exchange, headers, pdf] { exchange->respond(200, headers, pdf); });
            // Without this return the exchange would be answered here at once and a second time by
            // the timer.
            return;
        }
        exchange->respond(200, headers, pdf);
    });

} // namespace media_studio_sample
