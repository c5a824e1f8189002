// The outsourced workers registry:
//   GET  outsourced_page.php?op=list&status=active|inactive|all[&q][&department_id][&page]
//        [&kana=missing]  one page of 15 of 37 workers (three departments, photos, inactive
//        ones, one shown under a substitute name, four without a kana reading), the counts,
//        the departments, Portuguese texts (with the contact export's), every right, the
//        missing-kana block, the web addresses and `table_native`.
//   GET  ?op=vcf&id  one worker's vCard (404
//        {"message"} for a worker without contact data); ?op=vcf_directory  the contact
//        directory.
//   POST {"op":"vcf_export","scope":"all"|"selected"[,"ids"]}  the vCards of all or of the
//        chosen workers.
//   POST multipart action=delete, id  /  JSON {"action":"toggle","id","target_status"}:
//        change the registry in memory; worker 1 cannot be deleted (403).
//   GET  ?op=form[&id]  a worker's form (or an empty one): identity, four tabs (numbered blocks
//        with a split "identity", a section with a group card, a panel tab, files), every
//        field kind, 60 city suggestions, `hidden` values, rights and Portuguese texts.
//   POST {"action":"save"|"create",["id"],"fields"}  stores the values (an e-mail without "@"
//        is refused with 422); create answers the new `id`. {"action":"transfer_to_staff","id"}
//        removes the worker (worker 1: 409).
//   Changes live as long as the server runs.
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace outsourced_sample {

// Keeps a sample registry of workers in the server's state map and serves it as lists, forms and
// contact cards. `page` answers the reading operations, `act` the changes and the card export.
// Both start from `rowsOf`, which hands out generated rows until the first `store`; a change lasts
// only when the altered array goes back through `store`. Form values lie apart from the rows, one
// entry per worker id under `kFormKey`: `saveForm` writes them and `form` lays them over the
// sample values. Rows hold the department in Portuguese, and `list` swaps in the asked language as
// it answers.
const QString kStateKey = QStringLiteral("outsourced.rows");
// The page count and the slice in `list` both follow from this: 37 matches give pages of 15, 15
// and 7 rows.
constexpr int kPerPage = 15;

// `initialRows` indexes these two arrays with the literal moduli 19 and 12, their present lengths.
// Shortening an array without changing its modulus would read past the end, and added names stay
// unused until the modulus grows.
const char *const kFirst[] = {"Ana",   "Bruno",    "Carla",  "Diego",  "Elaine",
                              "Fábio", "Gisele",   "Hugo",   "Ingrid", "João",
                              "Karen", "Leandro",  "Mônica", "Nelson", "Olívia",
                              "Paulo", "Quitéria", "Renan",  "Sabrina"};
const char *const kLast[] = {"Lima",     "Tanaka", "Souza",   "Nakamura", "Ito",   "Sato",
                             "Oliveira", "Kato",   "Pereira", "Suzuki",   "Alves", "Mori"};
// Departments are looked up by `id`; the first text in `name` is a key that the lookup does not
// read, the other three are Portuguese, Japanese and English.
struct Department {
    int id;
    KSampleText name;
};
// The order matters as well as the ids: `initialRows` takes the entry at worker id % 3, so worker
// 3 gets the first one and worker 1 the second. The select field in `form` writes the same three
// ids and labels out again, so a change here has to be made there too.
const Department kDepartments[] = {{3, {"3", "Usinagem", "機械加工", "Machining"}},
                                   {5, {"5", "Soldagem", "溶接", "Welding"}},
                                   {8, {"8", "Montagem", "組立", "Assembly"}}};

// An id without a department gives an empty string, which `list` takes as the sign to keep the
// text already in the row.
QString departmentName(KSampleLang lang, int id)
{
    for (const Department &dept : kDepartments) {
        if (dept.id == id)
            return kSamplePick(lang, dept.name.pt, dept.name.ja, dept.name.en);
    }
    return {};
}

/// A worker's own address from the name: "Mônica Sato" → "monica.sato@mail.test".
QString personalMail(const QString &name)
{
    // Decomposition turns "ô" into a plain "o" and a combining mark; the mark lies above 0x80 and
    // is dropped, so the base letter stays. Spaces become dots and other signs vanish:
    // "Trabalhador #17" gives "trabalhador.17" before the "@". An empty name leaves only the
    // domain part.
    QString local;
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isSpace())
            local += QLatin1Char('.');
        else if (c.unicode() < 0x80 && c.isLetterOrNumber())
            local += c;
    }
    return local + QStringLiteral("@mail.test");
}

// Everything is worked out from the id, so each call gives the same 37 rows, and until something
// is stored two requests see the same registry. The fixed cases elsewhere (workers 1, 5 and 17)
// lean on these ids.
QJsonArray initialRows()
{
    QJsonArray rows;
    for (int id = 1; id <= 37; ++id) {
        // The steps 7 and 5 share no factor with 19 and 12, so a pair of names would come back
        // only after 228 ids and the 37 names all differ. Worker 1 takes first name 7 and last
        // name 5: "Hugo Sato".
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirst[(id * 7) % 19]),
                                                         QString::fromUtf8(kLast[(id * 5) % 12]));
        const auto &dept = kDepartments[id % 3];
        // The remainders spread the cases: ids 6, 12 … 36 are inactive (6 of 37, leaving 31
        // active), ids 3, 7 … 35 have no photo, and 2, 11, 20 and 29 lack the kana reading. Photo
        // numbers run from 1 to 12. The phone parts stay at four digits over this range: worker 1
        // has 1037 and 2091, worker 37 has 2369 and 5367.
        rows.append(QJsonObject{
            {"id", id},
            {"name", id == 17 ? QStringLiteral("Trabalhador #17") : name},
            {"name_fallback", id == 17},
            {"operational_code", QStringLiteral("TZ-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"department", QString::fromUtf8(dept.name.pt)},
            {"department_id", dept.id},
            {"status", id % 6 == 0 ? "inactive" : "active"},
            {"photo",
             id % 4 == 3 ? QString() : QStringLiteral("/uploads/people/%1.jpg").arg(id % 12 + 1)},
            {"kana_missing", id % 9 == 2},
            {"phone", QStringLiteral("090-%1-%2").arg(1000 + id * 37).arg(2000 + id * 91)},
        });
    }
    return rows;
}

// Returns a separate array, parsed or built anew on each call; editing it changes nothing for
// later requests until it is passed to `store`.
QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    // The test is whether an entry exists, not whether it holds rows: a registry emptied by
    // deletions is stored as an empty array and stays empty, and the sample rows do not come back.
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialRows();
}

// Replaces the whole registry, so the caller must pass every row, not just the changed one.
void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// Each entry is a key and its Portuguese, Japanese and English text. `%s` and `%d` mark the place
// of a name or a number and are not filled in here, so a translation must keep the same mark as
// its siblings.
const KSampleText kListTexts[] = {
    {"outsourced", "Terceirizados", "外注スタッフ", "Outsourced staff"},
    {"results", "Resultados", "件", "Results"},
    {"no_outsourced_found", "Nenhum terceirizado encontrado.", "外注スタッフが見つかりません。",
     "No outsourced staff found."},
    {"page_label", "Página", "ページ", "Page"},
    {"of", "de", "/", "of"},
    {"department", "Setor", "部署", "Department"},
    {"operational_code", "Código", "コード", "Code"},
    {"photo", "Foto", "写真", "Photo"},
    {"name", "Nome", "氏名", "Name"},
    {"status", "Situação", "状態", "Status"},
    {"actions", "Ações", "操作", "Actions"},
    {"active", "Ativo", "在籍", "Active"},
    {"inactive", "Inativo", "退職", "Inactive"},
    {"all", "Todos", "すべて", "All"},
    {"active_many", "Ativos", "在籍", "Active"},
    {"total", "Total", "合計", "Total"},
    {"search", "Buscar", "検索", "Search"},
    {"search_outsourced_placeholder", "Nome, código ou telefone", "氏名、コード、電話番号",
     "Name, code or phone"},
    {"clear", "Limpar", "クリア", "Clear"},
    {"view_list", "Ver ficha", "台帳を見る", "View record"},
    {"contact_export_one", "Baixar contato (.vcf)", "連絡先をダウンロード(.vcf)",
     "Download contact (.vcf)"},
    {"ai_record_button_title", "Assistente", "アシスタント", "Assistant"},
    {"edit", "Editar", "編集", "Edit"},
    {"activate", "Ativar", "有効にする", "Activate"},
    {"deactivate", "Desativar", "無効にする", "Deactivate"},
    {"delete", "Excluir", "削除", "Delete"},
    {"delete_confirm", "Excluir o cadastro de %s?", "%s の台帳を削除しますか？",
     "Delete the record of %s?"},
    {"cannot_undo_action", "Esta ação não pode ser desfeita.", "この操作は元に戻せません。",
     "This cannot be undone."},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"status_toggle_modal_title", "Alterar situação", "状態の変更", "Change status"},
    {"status_toggle_deactivate_message", "Desativar %s? Ele deixa de aparecer nas escalas.",
     "%s を無効にしますか？シフトに表示されなくなります。",
     "Deactivate %s? They no longer appear on the rosters."},
    {"status_toggle_activate_message", "Ativar %s novamente?", "%s を再び有効にしますか？",
     "Activate %s again?"},
    {"status_toggle_submit_deactivate", "Desativar", "無効にする", "Deactivate"},
    {"status_toggle_submit_activate", "Ativar", "有効にする", "Activate"},
    {"chart", "Gráfico", "グラフ", "Chart"},
    {"common_more_actions", "Mais ações", "その他の操作", "More actions"},
    {"add_new", "Novo terceirizado", "外注スタッフを追加", "New outsourced worker"},
    {"cadastros_table_list_open", "Abrir tabela", "表を開く", "Open table"},
    {"cadastros_table_list_print", "Imprimir lista", "一覧を印刷", "Print list"},
    {"contact_export_all", "Exportar contatos", "連絡先を書き出す", "Export contacts"},
    {"cards_print_open", "Imprimir crachás", "社員証を印刷", "Print badges"},
    {"contact_export_modal_title", "Exportar contatos (.vcf)", "連絡先を書き出す(.vcf)",
     "Export contacts (.vcf)"},
    {"contact_export_scope_all", "Todos", "すべて", "All"},
    {"contact_export_scope_selected", "Escolher", "選択", "Choose"},
    {"contact_export_choose", "Marque os terceirizados cujos contatos quer exportar.",
     "連絡先を書き出す外注スタッフを選んでください。",
     "Tick the workers whose contacts you want to export."},
    {"contact_export_hint", "Um arquivo com os contatos de todos os terceirizados.",
     "すべての外注スタッフの連絡先を 1 つのファイルにします。",
     "One file with the contacts of every outsourced worker."},
    {"contact_export_download", "Baixar", "ダウンロード", "Download"},
    {"contact_export_search_placeholder", "Filtrar por nome ou setor", "氏名または部署で絞り込む",
     "Filter by name or department"},
    {"contact_export_select_visible", "Marcar visíveis", "表示中を選択", "Tick the visible ones"},
    {"contact_export_clear_selection", "Limpar seleção", "選択を解除", "Clear selection"},
    {"contact_export_empty", "Ninguém encontrado.", "該当者はいません。", "Nobody found."},
    {"contact_export_selected_count", "%d selecionados", "%d 人を選択", "%d selected"},
};

// One pass over the rows does both jobs: it counts the whole registry and collects the rows that
// pass the filters. The page is cut from the collected rows afterwards, so `filtered` and `pages`
// describe the filtered set, while the other counts do not move with the filters.
void list(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    // No status means the active workers, so the whole registry has to be asked for with "all".
    // Another unknown word matches no row and gives an empty page 1 of 1.
    QString status = request.queryValue(QStringLiteral("status"));
    if (status.isEmpty())
        status = QStringLiteral("active");
    // Lower-cased once here because the name and the code are lower-cased before they are
    // compared; without it a search for "TZ-0004" would find nothing.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
    // A missing or non-numeric value becomes 0, which the loop reads as no department filter.
    const int dept = request.queryValue(QStringLiteral("department_id")).toInt();
    const bool kana = request.queryValue(QStringLiteral("kana")) == u"missing";
    const QJsonArray all = rowsOf(server);
    int active = 0;
    int inactive = 0;
    int kanaCount = 0;
    QJsonArray matching;
    for (const QJsonValue &v : all) {
        const QJsonObject row = v.toObject();
        // The counting has to stay ahead of the `continue` lines below, or the totals would shrink
        // with each filter. Any status other than "active" counts as inactive, so the two numbers
        // add up to `total`.
        const bool isActive = row.value("status").toString() == u"active";
        (isActive ? active : inactive) += 1;
        if (row.value("kana_missing").toBool())
            ++kanaCount;
        if (status != u"all" && row.value("status").toString() != status)
            continue;
        if (dept > 0 && row.value("department_id").toInt() != dept)
            continue;
        if (kana && !row.value("kana_missing").toBool())
            continue;
        // A search hit in the name, the code or the phone is enough, while the filters above must
        // all hold together. The phone is matched as written, hyphens included: "1037" finds
        // worker 1, "0901037" does not.
        if (!q.isEmpty() && !(row.value("name").toString().toLower().contains(q) ||
                              row.value("operational_code").toString().toLower().contains(q) ||
                              row.value("phone").toString().contains(q)))
            continue;
        // The department reads in the asked language, as the page's filter names it.
        QJsonObject shown = row;
        const QString deptName = departmentName(lang, row.value("department_id").toInt());
        if (!deptName.isEmpty())
            shown.insert(QStringLiteral("department"), deptName);
        matching.append(shown);
    }
    // Rounds up: the 31 active sample workers give (31 + 14) / 15 = 3 pages. The floor of 1 also
    // keeps the bounds of `std::clamp` below in order, since its upper bound may not be less than
    // its lower one.
    const int pages = std::max(1, int((matching.size() + kPerPage - 1) / kPerPage));
    // A missing page reads as 0 and becomes 1, and a number past the end becomes the last page, so
    // a filter that shortens the list still gets rows when there are any.
    const int pageNo = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
    QJsonArray rows;
    // Page 3 of 31 rows runs from index 30 up to but not including min(31, 45), which is one row.
    for (qsizetype i = (pageNo - 1) * kPerPage;
         i < std::min<qsizetype>(matching.size(), pageNo * kPerPage); ++i)
        rows.append(matching[i]);
    QJsonArray departments;
    for (const Department &dept : kDepartments)
        departments.append(QJsonObject{{"id", dept.id}, {"label", departmentName(lang, dept.id)}});
    const QString web = QStringLiteral("https://core.brisel.test/modules/cadastros/outsourced/");
    // The three rights carry the same meaning in three JSON types (true, 1 and "1"), so whoever
    // reads them must accept each form. `rows` holds the cut page, whereas `filtered` tells how
    // many rows matched on all pages.
    const QJsonObject out{
        {"t", kSampleTexts(lang, kListTexts)},
        {"can", QJsonObject{{"create", true}, {"edit", 1}, {"delete", "1"}}},
        {"counts", QJsonObject{{"total", int(all.size())},
                               {"active", active},
                               {"inactive", inactive},
                               {"filtered", int(matching.size())}}},
        {"page", pageNo},
        {"pages", pages},
        {"rows", rows},
        {"departments", departments},
        {"kana_missing", QJsonObject{{"label", kSamplePick(lang, "Sem furigana", "フリガナ未登録",
                                                           "No kana reading")},
                                     {"count", kanaCount}}},
        {"web", QJsonObject{{"table", web + "lista_table"},
                            {"print", web + "lista_print"},
                            {"index", web + "index"},
                            {"cards", web + "cards_print"}}},
        {"table_native", true},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// Builds one complete card. It ends in a line break, so the export in `act` can join cards by
// plain appending; the vCard format asks for CRLF line ends.
QByteArray vcard(const QJsonObject &row)
{
    const QString name = row.value("name").toString();
    // The last word goes out as the family name and the first as the given name: "Hugo Sato"
    // becomes "Sato;Hugo". Words between them appear only in the full name. Splitting an empty
    // name still yields one empty part, so `first()` has something to return.
    const QStringList parts = name.split(u' ');
    // All six values go into a single `arg` call, which fills the places in one pass. Chained
    // calls would also replace a "%2" that came in with a worker's name.
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:%3\r\nORG:Brisel "
                          "Indústria;%4\r\nTEL;TYPE=CELL:%5\r\nNOTE:%6\r\nEND:VCARD\r\n")
        .arg(parts.size() > 1 ? parts.last() : name, parts.first(), name,
             row.value("department").toString(), row.value("phone").toString(),
             row.value("operational_code").toString())
        .toUtf8();
}

// The worker's id is appended to this prefix. The entry holds the `fields` object of the last
// save, and removing a worker from the rows leaves it in the state.
const QString kFormKey = QStringLiteral("outsourced.form.");

QJsonObject option(const char *value, const QString &label)
{
    return QJsonObject{{"value", value}, {"label", label}};
}

// `more` is merged last, so a key in it replaces the basic one of the same name. Qt's JSON object
// drops a key whose value is undefined: on a new worker's form the read-only `code` field, whose
// row is empty, therefore has no `value` at all.
QJsonObject formField(const char *name, const char *kind, const QString &label, QJsonValue value,
                      const char *pp = "", QJsonObject more = {})
{
    QJsonObject f{{"name", name}, {"kind", kind}, {"label", label}, {"value", value}, {"pp", pp}};
    for (auto it = more.begin(); it != more.end(); ++it)
        f.insert(it.key(), it.value());
    return f;
}

// The names are read as Latin-1, which suits the plain ASCII here; a name with an accent in this
// UTF-8 source would need `fromUtf8`.
QJsonArray cities()
{
    const char *const names[] = {"Hamamatsu", "Toyohashi",  "Toyota",        "Okazaki",
                                 "Nagoya",    "Kariya",     "Anjo",          "Kosai",
                                 "Iwata",     "Fukuroi",    "Kakegawa",      "Shizuoka",
                                 "Fuji",      "Numazu",     "Gifu",          "Ogaki",
                                 "Kani",      "Minokamo",   "Seki",          "Yokkaichi",
                                 "Suzuka",    "Tsu",        "Kameyama",      "Iga",
                                 "Ota",       "Isesaki",    "Oizumi",        "Kumagaya",
                                 "Honjo",     "Fukaya",     "Utsunomiya",    "Moka",
                                 "Oyama",     "Tochigi",    "Ashikaga",      "Hitachi",
                                 "Tsukuba",   "Joso",       "Koga",          "Mito",
                                 "Kawasaki",  "Yokohama",   "Atsugi",        "Ebina",
                                 "Ayase",     "Fujisawa",   "Hiratsuka",     "Odawara",
                                 "Hadano",    "Sagamihara", "Ueda",          "Matsumoto",
                                 "Nagano",    "Saku",       "Ina",           "Kosai-Shirasuka",
                                 "Hamakita",  "Tenryu",     "Kosai-Washizu", "Arai"};
    QJsonArray out;
    for (const char *n : names)
        out.append(QString::fromLatin1(n));
    return out;
}

/// The form of one worker (`id` 0: a new one), with what the server stored for it.
QJsonObject form(KSampleServer &server, int id, KSampleLang lang)
{
    // Fixes the request's language once, so each label below lists just its three texts, in the
    // order Portuguese, Japanese, English.
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Stays empty for id 0, because worker ids start at 1. The lookups below then give undefined
    // values, which turn into empty text or missing keys.
    QJsonObject row;
    for (const QJsonValue &v : rowsOf(server))
        if (v.toObject().value("id").toInt() == id)
            row = v.toObject();
    // With nothing saved the state gives an empty byte array, which parses to an empty object, so
    // `val` falls back for each field.
    const QJsonObject saved =
        QJsonDocument::fromJson(server.state().value(kFormKey + QString::number(id)).toByteArray())
            .object();
    const bool existing = id > 0;
    // A stored value wins even when it is empty: only a field absent from the save is undefined.
    // An hourly rate saved as "" therefore stays blank and does not return to "1450". With nothing
    // stored, an existing worker gets the sample value and a new one an empty string.
    auto val = [&](const char *name, QJsonValue fallback) -> QJsonValue {
        const QJsonValue stored = saved.value(QLatin1String(name));
        return stored.isUndefined() ? (existing ? fallback : QJsonValue(QString())) : stored;
    };
    const QString name = row.value("name").toString();
    // No photo in the row means no entry at all, rather than an entry with an empty address.
    // Worker 3 has no photo, so its file list below holds the contract alone.
    const QJsonArray photos =
        row.value("photo").toString().isEmpty()
            ? QJsonArray{}
            : QJsonArray{QJsonObject{{"url", row.value("photo")}, {"name", "foto.jpg"}}};
    const QString web = QStringLiteral("https://sample.brisel.example/modules/cadastros/"
                                       "outsourced/form?id=%1")
                            .arg(id);
    // The values here are what the form opens with, and the field names are the keys under which
    // `saveForm` keeps them. Renaming a field cuts it off from values already saved, and `name`,
    // `email`, `name_kana` and `phone` are also read by name in `saveForm`.
    QJsonArray general{
        formField("name", "text", pick("Nome completo", "氏名", "Full name"), val("name", name),
                  "identity",
                  {{"placeholder", pick("Nome e sobrenome", "姓と名", "First and last name")}}),
        formField("name_kana", "text",
                  pick("Nome em katakana", "氏名(カタカナ)", "Name in katakana"),
                  val("name_kana", QString()), "identity",
                  {{"help", pick("Como aparece no cartão de residência.",
                                 "在留カードの表記どおり。", "As on the residence card.")}}),
        formField("email", "email", pick("E-mail", "メール", "E-mail"),
                  val("email", personalMail(name)), "contact"),
        formField("phone", "tel", pick("Celular", "携帯電話", "Mobile"),
                  val("phone", row.value("phone")), "contact"),
        formField("city", "text", pick("Cidade", "市区町村", "City"), val("city", "Hamamatsu"),
                  "contact", {{"suggestions", cities()}}),
        formField("address", "textarea", pick("Endereço", "住所", "Address"),
                  val("address", "Naka-ku, Sumiyoshi 2-14-7"), "contact"),
        formField("birth_date", "date", pick("Data de nascimento", "生年月日", "Date of birth"),
                  val("birth_date", "1991-07-23"), "identity"),
        formField("gender", "radios", pick("Sexo", "性別", "Sex"), val("gender", "f"), "identity",
                  {{"options", QJsonArray{option("f", pick("Feminino", "女性", "Female")),
                                          option("m", pick("Masculino", "男性", "Male")),
                                          option("x", pick("Não informar", "回答しない",
                                                           "Prefer not to say"))}}}),
        formField(
            "nationality", "select", pick("Nacionalidade", "国籍", "Nationality"),
            val("nationality", "BR-old"), "identity",
            {{"options", QJsonArray{option("BR", pick("Brasil", "ブラジル", "Brazil")),
                                    option("PE", pick("Peru", "ペルー", "Peru")),
                                    option("PH", pick("Filipinas", "フィリピン", "Philippines")),
                                    option("VN", pick("Vietnã", "ベトナム", "Vietnam")),
                                    option("JP", pick("Japão", "日本", "Japan"))}}}),
    };
    // Option values are strings, so the row's numeric department id is turned into text to match
    // one: 5 becomes "5". `code` bypasses `val` and comes straight from the row, so a saved value
    // cannot replace it. The portal fields are built by hand, because they carry `section` and
    // `group` instead of the `pp` that `formField` adds.
    QJsonArray rh{
        formField("department_id", "select", pick("Departamento", "部署", "Department"),
                  val("department_id", QString::number(row.value("department_id").toInt())),
                  "employment",
                  {{"options", QJsonArray{option("3", pick("Usinagem", "機械加工", "Machining")),
                                          option("5", pick("Soldagem", "溶接", "Welding")),
                                          option("8", pick("Montagem", "組立", "Assembly"))}}}),
        formField("contract", "radios", pick("Contrato", "契約", "Contract"),
                  val("contract", "haken"), "employment",
                  {{"options", QJsonArray{option("haken", QStringLiteral("Haken")),
                                          option("ukeoi", QStringLiteral("Ukeoi")),
                                          option("arubaito", QStringLiteral("Arubaito"))}}}),
        formField("admission", "date", pick("Admissão", "入社日", "Start date"),
                  val("admission", "2023-04-01"), "employment"),
        formField("code", "text", pick("Código operacional", "作業コード", "Operational code"),
                  row.value("operational_code"), "employment", {{"readonly", true}}),
        formField("hourly", "number", pick("Valor por hora (¥)", "時給(円)", "Hourly rate (¥)"),
                  val("hourly", "1450"), "pay", {{"inputmode", "decimal"}}),
        formField("pay_from", "date", pick("Vigência", "適用開始", "Valid from"),
                  val("pay_from", "2024-05-01"), "pay"),
        formField("workdays", "checks", pick("Dias de trabalho", "勤務日", "Working days"),
                  val("workdays", QJsonArray{"mon", "tue", "wed", "thu", "fri"}), "schedule",
                  {{"options", QJsonArray{option("mon", pick("Seg", "月", "Mon")),
                                          option("tue", pick("Ter", "火", "Tue")),
                                          option("wed", pick("Qua", "水", "Wed")),
                                          option("thu", pick("Qui", "木", "Thu")),
                                          option("fri", pick("Sex", "金", "Fri")),
                                          option("sat", pick("Sáb", "土", "Sat"))}}}),
        formField("start", "time", pick("Entrada", "出勤", "Start"), val("start", "8:30"),
                  "schedule"),
        formField("end", "time", pick("Saída", "退勤", "End"), val("end", "17:30"), "schedule"),
        formField("night", "check", pick("Turno noturno", "夜勤", "Night shift"), val("night", ""),
                  "schedule", {{"on_value", "1"}}),
        QJsonObject{{"name", "portal_user"},
                    {"kind", "text"},
                    {"label", pick("Usuário do portal", "ポータルのユーザー", "Portal user")},
                    {"value", val("portal_user", personalMail(name).section(u'@', 0, 0))},
                    {"section", pick("Acesso", "アクセス", "Access")},
                    {"group", pick("Portal do colaborador", "スタッフポータル", "Staff portal")}},
        QJsonObject{{"name", "portal_password"},
                    {"kind", "password"},
                    {"label", pick("Senha do portal", "ポータルのパスワード", "Portal password")},
                    {"value", val("portal_password", "Brisel#2024")},
                    {"section", pick("Acesso", "アクセス", "Access")},
                    {"group", pick("Portal do colaborador", "スタッフポータル", "Staff portal")}},
    };
    // An existing worker's files are the photo, if there is one, followed by the contract; a new
    // worker has an empty list. `photos + …` makes a new array and leaves `photos` as it was.
    QJsonArray docs{
        QJsonObject{{"name", "photo"},
                    {"kind", "file"},
                    {"label", pick("Fotos e documentos", "写真と書類", "Photos and documents")},
                    {"section", pick("Documentos", "書類", "Documents")},
                    {"section_sub", pick("Cartão de residência e contrato", "在留カードと契約書",
                                         "Residence card and contract")},
                    {"files", existing ? photos + QJsonObject{{"url", "/uploads/docs/contrato.pdf"},
                                                              {"name", "contrato.pdf"}}
                                       : QJsonArray{}}},
        QJsonObject{{"name", "license"},
                    {"kind", "file"},
                    {"label", pick("Carteira de motorista", "運転免許証", "Driving licence")},
                    {"section", pick("Documentos", "書類", "Documents")}},
        QJsonObject{{"name", "notes"},
                    {"kind", "textarea"},
                    {"label", pick("Observações", "備考", "Notes")},
                    {"value", val("notes", "")},
                    {"section", pick("Documentos", "書類", "Documents")},
                    {"placeholder", pick("Anotações internas", "社内メモ", "Internal notes")}},
    };
    // The name shown prefers the saved form over the row. Worker 5 is the case without a linked
    // user: `linked_user` is null and the matching web address at the end leads to creating one.
    // Other workers get 100 + id, so worker 7 has 107, and the two places must agree.
    QJsonObject identity{
        {"name", existing ? saved.value("name").toString(name) : QString()},
        {"photo", row.value("photo")},
        {"employment_type", existing ? "Haken" : ""},
        {"employee_code", row.value("operational_code")},
        {"qr_payload", existing ? QStringLiteral("BRISEL-OS:%1").arg(id) : QString()},
        {"linked_user", id == 5 ? QJsonValue() : QJsonValue(100 + id)}};
    // Three tabs bring their `fields`; the finance tab has `panel` instead, so a reader may not
    // count on `fields` being there. The hidden `status` falls back to "active" when the row has
    // none, as for a new worker.
    return QJsonObject{
        {"identity", identity},
        {"tabs",
         QJsonArray{
             QJsonObject{{"id", "person-general"},
                         {"label", pick("Dados gerais", "基本情報", "General")},
                         {"web_url", web},
                         {"fields", general}},
             QJsonObject{{"id", "person-rh"},
                         {"label", pick("RH e jornada", "人事・勤務", "HR and hours")},
                         {"web_url", web + "#rh"},
                         {"fields", rh}},
             QJsonObject{{"id", "person-financial"},
                         {"label", pick("Financeiro", "経理", "Finance")},
                         {"panel", true},
                         {"web_url", web + "#financial"}},
             QJsonObject{{"id", "docs"},
                         {"label", pick("Documentos", "書類", "Documents")},
                         {"web_url", web + "#docs"},
                         {"fields", docs}},
         }},
        {"can", QJsonObject{{"edit", true}, {"create", 1}, {"transfer", "1"}, {"delete", true}}},
        {"hidden",
         QJsonObject{{"status", row.value("status").toString("active")}, {"form_token", "f3a9c1"}}},
        {"t",
         QJsonObject{
             {"add_new", pick("Novo terceirizado", "外注スタッフを追加", "New outsourced worker")},
             {"ai_record_button_title",
              pick("Assistente do cadastro", "登録アシスタント", "Record assistant")},
             {"person_record_edit_mode", pick("Modo de edição", "編集モード", "Editing")},
             {"cancel", pick("Cancelar", "キャンセル", "Cancel")},
             {"save", pick("Salvar", "保存", "Save")},
             {"edit", pick("Editar", "編集", "Edit")},
             {"generate_card", pick("Gerar crachá", "社員証を作成", "Make badge")},
             {"business_card_generate", pick("Cartão de visita", "名刺", "Business card")},
             {"create_linked_user", pick("Criar usuário", "ユーザーを作成", "Create user")},
             {"open_linked_user", pick("Abrir usuário", "ユーザーを開く", "Open user")},
             {"person_record_more_actions", pick("Mais ações", "その他の操作", "More actions")},
             {"transfer_to_staff",
              pick("Transferir para funcionários", "社員へ移行", "Move to employees")},
             {"transfer_to_staff_confirm_title",
              pick("Transferir para funcionários?", "社員へ移行しますか？", "Move to employees?")},
             {"transfer_to_staff_confirm_body",
              pick("O cadastro sai dos terceirizados e passa ao quadro de funcionários.",
                   "この台帳は外注から外れ、社員名簿に移ります。",
                   "The record leaves the outsourced staff and joins the employees.")},
             {"delete", pick("Excluir", "削除", "Delete")},
             {"delete_confirm",
              pick("Excluir este cadastro?", "この台帳を削除しますか？", "Delete this record?")},
             {"cannot_undo_action", pick("Esta ação não pode ser desfeita.",
                                         "この操作は元に戻せません。", "This cannot be undone.")},
             {"qr_identity", pick("QR de identificação", "本人確認 QR", "Identity QR")},
             {"qr_manual_code", pick("Código", "コード", "Code")}}},
        {"web", QJsonObject{{"card_print", web + "&print=card"},
                            {"business_card", web + "&print=business"},
                            {"linked_user",
                             QStringLiteral("https://sample.brisel.example/modules/users/%1")
                                 .arg(id == 5 ? QStringLiteral("new?outsourced=5")
                                              : QString::number(100 + id))}}},
    };
}

// Serves both "save" and "create". The answer has an `id` only for a new worker, since the caller
// cannot know that one beforehand.
void saveForm(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange,
              const QJsonObject &body)
{
    const QJsonObject fields = body.value("fields").toObject();
    // Checked before anything is written, so a refused form leaves the rows and the saved values
    // untouched. An empty or absent e-mail passes.
    const QString email = fields.value("email").toString();
    if (!email.isEmpty() && !email.contains(u'@')) {
        kSampleJson(exchange, 422,
                    R"({"error":"invalid","message":"E-mail inválido: falta o @."})");
        return;
    }
    QJsonArray rows = rowsOf(server);
    // The detour through a variant accepts both 12 and "12"; `toInt` on the JSON value itself
    // gives 0 for a string.
    int id = body.value("id").toVariant().toInt();
    const bool creating = body.value("action").toString() == u"create";
    if (creating) {
        // Takes the highest id in use and adds one: 37 sample workers give 38 and the code
        // "TZ-0038". Once worker 37 is removed, the next one created gets 37 again.
        for (const QJsonValue &v : rows)
            id = std::max(id, v.toObject().value("id").toInt());
        ++id;
        // The new row needs the same keys as those of `initialRows`, since `list`, `vcard` and
        // `form` read them by name. The department and the status start at fixed values.
        rows.append(QJsonObject{
            {"id", id},
            {"name", fields.value("name").toString()},
            {"name_fallback", false},
            {"operational_code", QStringLiteral("TZ-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"department", "Usinagem"},
            {"department_id", 3},
            {"status", "active"},
            {"photo", ""},
            {"kana_missing", fields.value("name_kana").toString().isEmpty()},
            {"phone", fields.value("phone").toString()}});
    }
    // Only the name passes from the form to the row, and an empty one leaves the old name
    // standing. The other values stay in the saved form. For a worker just created the loop finds
    // the row appended above and writes the same name again.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        if (row.value("id").toInt() != id)
            continue;
        if (!fields.value("name").toString().isEmpty())
            row.insert("name", fields.value("name").toString());
        rows[i] = row;
    }
    // The edited array is a local copy, so without this call a created worker or a new name would
    // be gone at the next request.
    store(server, rows);
    // The entry is replaced, not merged: a field missing from this save reads its sample value in
    // `form` afterwards, so a caller should send the complete form. Replacing also clears what a
    // removed worker with the same id had left behind.
    server.state().insert(kFormKey + QString::number(id),
                          QJsonDocument(fields).toJson(QJsonDocument::Compact));
    QJsonObject answer{{"message", creating ? "Cadastro criado." : "Salvo"}};
    if (creating)
        answer.insert("id", id);
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Picks the answer by `op`; an absent or unknown `op` ends in the list. Each branch returns once
// it has answered, so that an exchange gets one response.
void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString op = request.queryValue(QStringLiteral("op"));
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    // Worker 17 has a row but answers like an unknown id, which gives a fixed example of a worker
    // without contact data.
    if (op == u"vcf") {
        for (const QJsonValue &v : rowsOf(server)) {
            if (v.toObject().value("id").toInt() == id && id != 17) {
                exchange->respond(200, {{"Content-Type", "text/vcard; charset=utf-8"}},
                                  vcard(v.toObject()));
                return;
            }
        }
        kSampleJson(exchange, 404, R"({"error":"not_found","message":"Sem dados de contato"})");
        return;
    }
    // A request without `id` reads as 0 and so gets the empty form for a new worker.
    if (op == u"form") {
        kSampleJson(exchange, 200,
                    QJsonDocument(form(server, id, kSampleLangOf(exchange->request())))
                        .toJson(QJsonDocument::Compact));
        return;
    }
    if (op == u"vcf_directory") {
        // Covers the whole registry, inactive workers included, with no paging. The department
        // comes from the row and is therefore in Portuguese whatever language is asked for.
        QJsonArray items;
        for (const QJsonValue &v : rowsOf(server)) {
            const QJsonObject row = v.toObject();
            items.append(
                QJsonObject{{"id", row.value("id")},
                            {"label", row.value("name")},
                            {"sub", row.value("department").toString() + QStringLiteral(" · ") +
                                        row.value("phone").toString()}});
        }
        kSampleJson(exchange, 200, QJsonDocument(QJsonObject{{"items", items}}).toJson());
        return;
    }
    list(server, exchange);
}

// The order of the checks is part of the behaviour: the export needs no id, "create" has no row
// yet, and the remaining actions all work on an existing row.
void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonObject body;
    // Only `action` and `id` are taken from a multipart body. The export, the form values and
    // `target_status` are thus read from JSON bodies alone.
    if (request.header("Content-Type").startsWith("multipart/")) {
        body.insert("action", kSampleFormField(request, QStringLiteral("action")));
        body.insert("id", kSampleFormField(request, QStringLiteral("id")));
    } else {
        // A body that is not a JSON object gives an empty one. It then has no action and id 0,
        // which no row has, and ends in the 404 below.
        body = QJsonDocument::fromJson(request.body).object();
    }
    QJsonArray rows = rowsOf(server);
    if (body.value("op").toString() == u"vcf_export") {
        // The ids must be sent as JSON numbers, because the comparison minds the type: "5" does
        // not match 5. They count only with scope "selected"; any other scope takes every row.
        const QJsonArray ids = body.value("ids").toArray();
        const bool chosen = body.value("scope").toString() == u"selected";
        QByteArray out;
        for (const QJsonValue &v : rows) {
            const QJsonObject row = v.toObject();
            if (chosen && !ids.contains(row.value("id")))
                continue;
            out += vcard(row);
        }
        // Reached when none of the chosen ids exists, when none was sent, or when the registry is
        // empty; an empty file is never sent.
        if (out.isEmpty()) {
            kSampleJson(exchange, 422, R"({"error":"empty","message":"Nenhum contato escolhido"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "text/vcard; charset=utf-8"}}, out);
        return;
    }
    const QString action = body.value("action").toString();
    // Has to come before the row lookup, where a "create" without an id would be answered with
    // 404.
    if (action == u"save" || action == u"create") {
        saveForm(server, exchange, body);
        return;
    }
    // Multipart ids arrive as text and JSON ones usually as numbers; going through a variant reads
    // both.
    const int id = body.value("id").toVariant().toInt();
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id").toInt() == id)
            at = i;
    // An unknown id is answered before the action is looked at, so the 400 at the end appears only
    // for an existing worker with an unknown action.
    if (at < 0) {
        kSampleJson(exchange, 404, R"({"error":"not_found","message":"Cadastro não encontrado"})");
        return;
    }
    QJsonObject row = rows[at].toObject();
    // Sets the named state rather than flipping the present one, so sending the same request twice
    // is harmless. Anything but "inactive" activates the worker. The message is chosen from the
    // new state.
    if (action == u"toggle") {
        row.insert("status",
                   body.value("target_status").toString() == u"inactive" ? "inactive" : "active");
        rows[at] = row;
        store(server, rows);
        const QString message = row.value("status").toString() == u"active"
                                    ? QStringLiteral("%1 ativado.")
                                    : QStringLiteral("%1 desativado.");
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"message", message.arg(row.value("name").toString())}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    // The transfer just takes the row out of this registry. Worker 1 is refused before the
    // removal, so its row stays and the conflict can be shown again and again.
    if (action == u"transfer_to_staff") {
        if (id == 1) {
            kSampleJson(
                exchange, 409,
                R"({"error":"conflict","message":"Já existe um funcionário com este CPF."})");
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        kSampleJson(exchange, 200, R"({"message":"Transferido para o quadro de funcionários."})");
        return;
    }
    // Works like the transfer but refuses worker 1 with 403 instead of 409, so both kinds of
    // refusal can be seen on the same worker.
    if (action == u"delete") {
        if (id == 1) {
            kSampleJson(
                exchange, 403,
                R"({"error":"forbidden","message":"Cadastro com apontamentos: não pode ser excluído"})");
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        kSampleJson(exchange, 200, R"({"message":"Cadastro removido."})");
        return;
    }
    kSampleJson(exchange, 400, R"({"error":"unknown","message":"Ação desconhecida."})");
}

} // namespace outsourced_sample

namespace {
// Both routes have the same path and differ only by method, so an `op` is looked for in the query
// on GET and in the body on POST.
const KSampleRoute kOutsourcedPage("GET", "/api/mobile/brisel/v1/outsourced_page.php",
                                   outsourced_sample::page);
const KSampleRoute kOutsourcedAct("POST", "/api/mobile/brisel/v1/outsourced_page.php",
                                  outsourced_sample::act);
} // namespace
