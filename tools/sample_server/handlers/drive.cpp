// The company drive, a tree kept in memory for the run of the server:
//   GET drive_page.php?workspace=drive&action=ui           the page model (labels, sections,
//       can_edit for ana and not for bruno, an upload limit of 10 MiB);
//   GET drive_page.php?…&action=tree&path=<folder>          the folder's entries;
//   GET drive_page.php?…&action=search&q=<text>             names holding the text anywhere,
//       at most 500 (more set `limited`: search "scan");
//   GET drive_page.php?…&action=preview|download&path=<p>   the file with its name in the
//       Content-Disposition; a folder comes as a ZIP of its files;
//   POST drive_action.php  multipart {workspace, action "upload", files[]}: stored under
//       INBOX/<today>, a file over 1 MiB refused "muito_grande"; JSON {workspace, action
//       "fs_mkdir"|"fs_rename"|"fs_delete", path, name}: 409 {"error":"fs_exists"} for a name
//       taken, 422 "nome_invalido", 423 "fs_protected" for the top folders, 404 "not_found";
//       bruno gets 403 for every write;
// and its inbox and filing log:
//   GET drive_page.php?workspace=drive&action=inbox        the inbox batches by day (one of
//       them without a date, which the client leaves out) and the drive's labels;
//   GET drive_page.php?workspace=drive&action=log&folder=<date>
//       what the automatic filing did with each file of that day: filed files and files that
//       need a person, sizes before and after (one shrunk to a quarter, one stored larger, one
//       stored as nothing), links to records made by a person and by the assistant, one without
//       a record id. An unknown day answers an empty log.
// Labels "velmar_drive_*" in pt, ja or en by ui_lang; another workspace answers 404.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_server.h"
#include "sample_zip.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>
#include <QUrl>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace drive_sample {

// The languages that labels() can pick a column of kLabels for; langOf() produces the value from
// the request.
enum Lang { Pt, Ja, En };

// Looks at the first letter alone, so "ja", "ja-JP" and "jp" all give Ja. The test is
// case-sensitive, and an empty or unknown value falls back to Pt instead of failing the request.
Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

// One label in its three languages. The key is stored without the common prefix, which labels()
// puts in front, and the texts are UTF-8 literals.
struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

// A row added here reaches the client with no other change, since labels() walks the whole table.
// The "sec_" rows are also looked up by pageModel(), which builds their keys from the section's
// own key. The "%s" in the delete question is sent as it is, for the client to fill in.
const Text kLabels[] = {
    {"log_title", "Registro de arquivamento", "整理ログ", "Filing log"},
    {"log_pick", "Dia", "日付", "Day"},
    {"files", "arquivos", "件", "files"},
    {"log_files", "Arquivos", "ファイル", "Files"},
    {"log_empty", "Nenhum arquivo neste dia.", "この日のファイルはありません。",
     "No files on this day."},
    {"log_links", "Vínculos", "リンク", "Links"},
    {"kpi_filed", "Arquivado", "整理済み", "Filed"},
    {"reason_dup", "Duplicado", "重複", "Duplicate"},
    {"reason_unknown_client", "Cliente não reconhecido", "取引先不明", "Client not recognised"},
    {"st_linked", "Vinculado", "リンク済み", "Linked"},
    {"st_proposed", "Sugerido", "提案", "Suggested"},
    {"by_human", "Por uma pessoa", "担当者", "By a person"},
    {"by_ai", "Pelo assistente", "AI", "By the assistant"},
    {"ctx_new_folder", "Nova pasta", "新しいフォルダ", "New folder"},
    {"ctx_new_folder_prompt", "Nome da pasta", "フォルダ名", "Folder name"},
    {"ctx_rename", "Renomear", "名前を変更", "Rename"},
    {"ctx_rename_prompt", "Novo nome", "新しい名前", "New name"},
    {"ctx_delete", "Excluir", "削除", "Delete"},
    {"ctx_delete_confirm", "Excluir \"%s\"? Esta ação não pode ser desfeita.",
     "「%s」を削除しますか？元に戻せません。", "Delete \"%s\"? This cannot be undone."},
    {"subtitle", "Pastas e arquivos da empresa", "会社のフォルダとファイル",
     "The company's folders and files"},
    {"search", "Buscar no drive", "ドライブを検索", "Search the drive"},
    {"search_hint", "Nome do arquivo ou da pasta", "ファイル名またはフォルダ名",
     "File or folder name"},
    {"search_empty", "Nada encontrado aqui.", "見つかりませんでした。", "Nothing here."},
    {"col_name", "Nome", "名前", "Name"},
    {"file_size", "Tamanho", "サイズ", "Size"},
    {"modified", "Modificado", "更新日時", "Modified"},
    {"download", "Baixar", "ダウンロード", "Download"},
    {"download_folder", "Baixar a pasta (ZIP)", "フォルダをダウンロード (ZIP)",
     "Download the folder (ZIP)"},
    {"upload_start", "Enviar arquivos", "アップロード", "Upload files"},
    {"upload_queue", "Arquivos a enviar", "アップロードするファイル", "Files to upload"},
    {"today_folder", "Os arquivos vão para a caixa de entrada de hoje.",
     "ファイルは今日の受信箱に入ります。", "The files go to today's inbox."},
    {"upload_complete", "Enviados", "アップロード完了", "Uploaded"},
    {"failed", "Falharam", "失敗", "Failed"},
    {"fs_protected", "Esta pasta é protegida.", "このフォルダは保護されています。",
     "This folder is protected."},
    {"fs_exists", "Já existe um item com esse nome.", "同じ名前の項目があります。",
     "An item with that name already exists."},
    {"fs_bad_name", "Nome inválido.", "無効な名前です。", "That name is not valid."},
    {"fs_not_found", "O item não existe mais.", "項目が見つかりません。",
     "The item no longer exists."},
    {"fs_failed", "Não foi possível concluir a operação.", "操作を完了できませんでした。",
     "The change could not be made."},
    {"log_original", "Recebido", "受信", "Received"},
    {"log_stored", "Guardado", "保存", "Stored"},
    {"log_saved", "Economia", "削減", "Saved"},
    {"log_runs", "Execuções", "実行", "Runs"},
    {"res_filed", "arquivados", "整理", "filed"},
    {"res_duplicates", "duplicados", "重複", "duplicates"},
    {"res_review", "para revisar", "要確認", "to review"},
    {"res_errors", "erros", "エラー", "errors"},
    {"sec_inbox", "Caixa de entrada", "受信箱", "Inbox"},
    {"sec_structure", "Pastas", "フォルダ", "Folders"},
    {"sec_review", "Revisão", "確認待ち", "Review"},
    {"sec_log", "Registro", "ログ", "Log"},
};

// Turns the table into one flat object for a language: the row "log_title" becomes
// "velmar_drive_log_title". Keys are plain ASCII and can go through QLatin1String, while the texts
// hold accents and Japanese and need fromUtf8().
QJsonObject labels(Lang lang)
{
    QJsonObject out;
    for (const Text &text : kLabels)
        out.insert(QStringLiteral("velmar_drive_") + QLatin1String(text.key),
                   QString::fromUtf8(lang == Ja   ? text.ja
                                     : lang == En ? text.en
                                                  : text.pt));
    return out;
}

// Builds one record link of a filed file. The id is a QJsonValue rather than an int so that a
// caller can pass a null one for a link that has no record yet.
QJsonObject link(const char *label, const char *tool, const char *type, const QJsonValue &id,
                 const char *status, const char *by, const char *at)
{
    QJsonObject out{{"target_label", label}, {"tool_name", tool}, {"target_type", type},
                    {"status", status},      {"decided_by", by},  {"created_at", at}};
    // A null id leaves the member out altogether, so the client meets an absent "target_id" and
    // not a JSON null.
    if (!id.isNull())
        out.insert("target_id", id);
    return out;
}

// Fixed log rows by day, matched on the exact ISO date text. The rows differ on purpose in which
// members they carry, the last one of the first day having neither a destination nor
// "stored_bytes". The totals in dayLog() are written by hand from these numbers, so a change to a
// size here has to be carried over there.
QJsonArray files(const QString &folder)
{
    if (folder == QLatin1String("2024-05-01")) {
        // The four sizes cover the cases of a saving: 1000000 to 250000 is a quarter, 524288 to
        // 600000 grows, 2048 to 0 keeps nothing, and an original of 0 bytes would divide by zero
        // in a percentage taken without a check.
        return QJsonArray{
            QJsonObject{{"original_name", "scan_0001.pdf"},
                        {"dest_rel_path", "Clientes/Acme/Notas"},
                        {"final_name", "2024-05-01 Nota fiscal 1182.pdf"},
                        {"status", "filed"},
                        {"ai_doc_class", "invoice"},
                        {"original_bytes", 1000000},
                        {"stored_bytes", 250000},
                        {"links", QJsonArray{link("Acme Ltda.", "client_match", "client", 42,
                                                  "linked", "ai", "2024-05-01 09:12"),
                                             link("", "order_match", "order", QJsonValue(),
                                                  "proposed", "human", "2024-05-01 09:40")}}},
            QJsonObject{{"original_name", "IMG_2231.jpg"},
                        {"dest_rel_path", "Obras/Galpão 3"},
                        {"final_name", ""},
                        {"status", "filed"},
                        {"ai_doc_class", "photo"},
                        {"original_bytes", 524288},
                        {"stored_bytes", 600000}},
            QJsonObject{{"original_name", "contrato (1).pdf"},
                        {"dest_rel_path", ""},
                        {"final_name", ""},
                        {"status", "needs_review"},
                        {"review_reason", "dup"},
                        {"original_bytes", 2048},
                        {"stored_bytes", 0}},
            QJsonObject{{"original_name", "recibo.heic"},
                        {"status", "needs_review"},
                        {"review_reason", "unknown_client"},
                        {"original_bytes", 0}},
        };
    }
    if (folder == QLatin1String("2024-04-30")) {
        return QJsonArray{QJsonObject{{"original_name", "pedido_778.xlsx"},
                                      {"dest_rel_path", "Clientes/Norte/Pedidos"},
                                      {"final_name", "Pedido 778.xlsx"},
                                      {"status", "filed"},
                                      {"ai_doc_class", "order"},
                                      {"original_bytes", 48213},
                                      {"stored_bytes", 20110}}};
    }
    // Any other day gives an empty array, which dayLog() still sends as "files", so an unknown day
    // is a normal answer and not an error.
    return {};
}

// ---- the tree

struct Node {
    // The members are filled by position, as in Node{true, {}, {}, 0, now}, so their order is part
    // of every place that makes a node.
    bool dir = false;
    QByteArray bytes; ///< a file's contents (empty: made from `kind` when asked)
    // Empty for uploaded files, whose bytes are kept as received. An empty kind also tells
    // contentOf() to return the bytes even when there are none.
    QString kind;     ///< "png", "pdf", "xlsx", "docx", "text" for files made on demand
    // For files made on demand this is a figure chosen for the listing and is independent of the
    // length of what contentOf() builds.
    qint64 size = 0;  ///< a file's size
    qint64 mtime = 0; ///< seconds since 1970
};

/// Every item by its path ("Clientes/Acme/Notas"), the root being "".
using Tree = QMap<QString, Node>;

// Draws a plain coloured picture with the caption in its middle and returns it encoded as PNG.
// Drawing text needs the fonts of a running QGuiApplication.
QByteArray pngBytes(const QColor &color, const QString &caption)
{
    QImage image(960, 640, QImage::Format_RGB32);
    image.fill(color);
    {
        // The inner scope ends the painter before the image is encoded, so save() sees finished
        // pixels and no painter is still active on the image.
        QPainter painter(&image);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(48);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, caption);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

// Writes a one-page PDF with the title as both metadata and visible text, straight into the byte
// array through the buffer.
QByteArray pdfBytes(const QString &title)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in their own scope because the end of the PDF is written
        // when painting finishes. Returning the bytes from inside it would copy a document that is
        // not complete. The painter is declared last and so is destroyed first, while its writer
        // still exists.
        QPdfWriter writer(&out);
        writer.setTitle(title);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(16);
        painter.setFont(font);
        // The position is in device units. At QPdfWriter's default of 1200 dpi, 600 and 900 put
        // the start of the baseline half an inch in and three quarters of an inch down.
        painter.drawText(600, 900, title);
    }
    return bytes;
}

// Builds a small ZIP package whose main part carries the name used by the format, which is what
// tells a workbook from a document. Any kind other than "xlsx" gets the Word part, so contentOf()
// lets in just the two kinds.
QByteArray officeBytes(const QString &kind)
{
    return kSampleZip(
        {{QStringLiteral("[Content_Types].xml"), QByteArray("<?xml version=\"1.0\"?><Types/>")},
         {kind == u"xlsx" ? QStringLiteral("xl/workbook.xml") : QStringLiteral("word/document.xml"),
          QByteArray("<?xml version=\"1.0\"?><root/>")}});
}

// Gives a file's bytes, making them anew on each call for the seeded files. Nothing made is stored
// back in the node, which keeps the tree small although it lists hundreds of PDFs.
QByteArray contentOf(const QString &path, const Node &node)
{
    // Stored bytes win over the kind, which is how README, of kind "text", comes back as written.
    // The second test covers an uploaded file of zero bytes: it has no kind, so its empty content
    // is the right answer.
    if (!node.bytes.isEmpty() || node.kind.isEmpty())
        return node.bytes;
    // The caption comes from the current path, so a renamed picture or PDF shows its new name the
    // next time it is fetched.
    const QString name = path.section(u'/', -1);
    if (node.kind == u"png")
        return pngBytes(QColor(0x1E, 0x5D, 0xC8), name);
    if (node.kind == u"pdf")
        return pdfBytes(name);
    if (node.kind == u"xlsx" || node.kind == u"docx")
        return officeBytes(node.kind);
    return node.bytes;
}

// Returns the tree that belongs to this server, filling it with the sample items on first use.
// Both handlers come here, so a change made by serveAction() is seen by the next read in serve().
// The reference is to the shared tree itself, not to a copy.
Tree &treeOf(KSampleServer &server)
{
    static QHash<const KSampleServer *, Tree> trees;
    Tree &tree = trees[&server];
    // Emptiness stands for "not filled yet". This holds because the root entry is put in below and
    // cannot be renamed or deleted: serveAction() refuses an empty path. A user can therefore
    // delete much of the tree without the samples coming back.
    if (!tree.isEmpty())
        return tree;
    // A fixed moment, so the seeded dates are the same on every run. Items changed through
    // serveAction() get the real clock instead.
    const qint64 base =
        QDateTime(QDate(2024, 5, 2), QTime(9, 30), QTimeZone::utc()).toSecsSinceEpoch();
    // Adds just the entry named and does not create its parents. Each folder on the way needs its
    // own call, otherwise a search would find the item while a "tree" request for its parent
    // answered 404.
    const auto dir = [&](const QString &path, qint64 at) {
        tree[path] = Node{true, {}, {}, 0, at};
    };
    const auto file = [&](const QString &path, const QString &kind, qint64 size, qint64 at,
                          QByteArray bytes = {}) {
        tree[path] = Node{false, std::move(bytes), kind, size, at};
    };
    // The root needs a real entry: a "tree" request without a path looks up "", and so does
    // creating a folder at the top.
    dir(QString(), 0);
    for (const char *top : {"Clientes", "Obras", "Modelos", "Arquivo", "INBOX"})
        dir(QString::fromUtf8(top), base - 86400 * 30);
    dir(QStringLiteral("Clientes/Acme"), base - 86400 * 10);
    dir(QStringLiteral("Clientes/Acme/Notas"), base - 86400);
    file(QStringLiteral("Clientes/Acme/Notas/2024-05-01 Nota fiscal 1182.pdf"), "pdf", 250000,
         base);
    file(QStringLiteral("Clientes/Acme/Notas/2024-04-12 Nota fiscal 1120.pdf"), "pdf", 231400,
         base - 86400 * 20);
    file(QStringLiteral("Clientes/Acme/Contrato de fornecimento.docx"), "docx", 48213,
         base - 86400 * 40);
    dir(QStringLiteral("Clientes/Norte"), base - 86400 * 12);
    dir(QStringLiteral("Clientes/Norte/Pedidos"), base - 86400 * 2);
    file(QStringLiteral("Clientes/Norte/Pedidos/Pedido 778.xlsx"), "xlsx", 20110, base - 86400);
    file(QStringLiteral("Clientes/Norte/Pedidos/Pedido 779.xlsx"), "xlsx", 21877, base - 3600);
    dir(QString::fromUtf8("Obras/Galpão 3"), base - 86400 * 5);
    file(QString::fromUtf8("Obras/Galpão 3/Fachada norte.png"), "png", 600000, base - 7200);
    file(QString::fromUtf8("Obras/Galpão 3/Planta baixa.pdf"), "pdf", 1843200, base - 86400 * 3);
    file(QString::fromUtf8("Obras/Galpão 3/Cronograma.xlsx"), "xlsx", 73400, base - 86400 * 4);
    file(QString::fromUtf8("Modelos/Orçamento padrão.xlsx"), "xlsx", 35800, base - 86400 * 90);
    file(QString::fromUtf8("Modelos/Contrato padrão.docx"), "docx", 52100, base - 86400 * 120);
    file(QStringLiteral("README"), "text", 0, base - 86400 * 200,
         QByteArray("Drive da empresa\n\nClientes: documentos por cliente.\nObras: fotos e "
                    "plantas das obras.\nModelos: modelos de documentos.\n"));
    // The size is taken from the text after it is stored, so editing the README needs no number to
    // be changed by hand.
    tree[QStringLiteral("README")].size = tree[QStringLiteral("README")].bytes.size();
    dir(QStringLiteral("Arquivo/Digitalizados"), base - 86400 * 60);
    // 620 names are more than the 500 a search returns. The number is padded to four digits so
    // that path order is also number order. Sizes and dates vary with it: scan_0001 has 90037
    // bytes and scan_0620 has 112940, each dated ten minutes after the one before.
    for (int i = 1; i <= 620; ++i)
        file(QStringLiteral("Arquivo/Digitalizados/scan_%1.pdf").arg(i, 4, 10, QLatin1Char('0')),
             "pdf", 90000 + i * 37, base - 86400 * 60 + i * 600);
    dir(QStringLiteral("INBOX/2024-05-01"), base);
    return tree;
}

// Cuts at the last slash: "Clientes/Acme" gives "Clientes", and "Clientes" gives "", the root. The
// root gives "" too, making it its own parent, which callers that list children have to allow for.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// The form shared by the folder listing and the search results. The name is the last part of the
// path and would be empty for the root, which both callers skip.
QJsonObject entryOf(const QString &path, const Node &node)
{
    QJsonObject out{{"name", path.section(u'/', -1)},
                    {"path", path},
                    {"is_dir", node.dir},
                    {"mtime", node.mtime}};
    // Folders carry no "size" member at all, so a client cannot mistake a folder for an empty
    // file.
    if (!node.dir)
        out.insert("size", node.size);
    return out;
}

// The one rule on writing, used both for "can_edit" in the page model and for the check at the
// start of serveAction(), so that what the client offers and what the server accepts agree. It
// refuses by the start of the address, and any other address may write.
bool mayWrite(KSampleServer &server, const KLocalHttpRequest &request)
{
    return !kSampleSignedInEmail(server, request).startsWith(QLatin1String("bruno"));
}

QJsonObject pageModel(KSampleServer &server, const KLocalHttpRequest &request, Lang lang)
{
    const QJsonObject texts = labels(lang);
    // The label is looked up under "velmar_drive_sec_" plus the key, so "inbox" takes the text of
    // the row "sec_inbox". A new section needs such a row, or its entry has no label.
    const auto section = [&](const char *key, const char *url, bool native) {
        QJsonObject out{
            {"key", key},
            {"label", texts.value(QStringLiteral("velmar_drive_sec_") + QLatin1String(key))},
            {"url", QStringLiteral("https://acme.brisel.test/modules/velmar_drive/") +
                        QLatin1String(url)}};
        // Sent just when true; the other sections leave the member out, and a reader has to take
        // its absence as false.
        if (native)
            out.insert("native", true);
        return out;
    };
    // The upload limit given here is information for the client. serveAction() applies its own of
    // 1048576 bytes, so a 2 MiB file is within the announced limit and still comes back among the
    // failed ones.
    return QJsonObject{
        {"schema", "brisel-drive/1"},
        {"title", "Velmar Drive"},
        {"labels", texts},
        {"can_edit", mayWrite(server, request)},
        {"upload_max_bytes", 10485760},
        {"sections",
         QJsonArray{section("inbox", "inbox.php", false), section("structure", "index.php", false),
                    section("review", "review.php", false), section("log", "log.php", true)}}};
}

// Joins the rows of files() with the day's totals and runs. A day with no fixed data gets neither
// "totals" nor "runs", just the empty list and the folder name as it was asked.
QJsonObject dayLog(const QString &folder)
{
    QJsonObject out{{"schema", "brisel-drive/1"}, {"folder", folder}, {"files", files(folder)}};
    if (folder == QLatin1String("2024-05-01")) {
        // Sums of the rows in files(): 1000000 + 524288 + 2048 + 0 is 1526336 received, 250000 +
        // 600000 is 850000 stored, and 1 - 850000 / 1526336 gives the 44.3 percent.
        out.insert("totals", QJsonObject{{"files", 4},
                                         {"original_bytes", 1526336},
                                         {"stored_bytes", 850000},
                                         {"saved_pct", 44.3}});
        // The counters mix numbers with strings, and one string is not a number, so a client has
        // to accept "1" as well as 1 and cope with "x".
        out.insert("runs", QJsonArray{QJsonObject{{"run_type", "Arquivamento automático"},
                                                  {"started_at", "2024-05-01 09:10"},
                                                  {"filed", 2},
                                                  {"skipped_duplicate", "1"},
                                                  {"needs_review", 2},
                                                  {"errors", 0}},
                                      QJsonObject{{"run_type", "Revisão manual"},
                                                  {"started_at", "2024-05-01 14:02"},
                                                  {"filed", "1"},
                                                  {"skipped_duplicate", 0},
                                                  {"needs_review", 0},
                                                  {"errors", "x"}}});
    } else if (folder == QLatin1String("2024-04-30")) {
        // Same rule as above: 1 - 20110 / 48213 is 58.3 percent.
        out.insert("totals", QJsonObject{{"files", 1},
                                         {"original_bytes", 48213},
                                         {"stored_bytes", 20110},
                                         {"saved_pct", 58.3}});
    }
    return out;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object)
{
    kSampleJson(exchange, 200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Answers every read. The workspace is checked before the action, and each branch sends one answer
// and returns, so the end is reached just by an unknown action.
void serve(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const Lang lang = langOf(request.queryValue(QStringLiteral("ui_lang")));
    const QString workspace = request.queryValue(QStringLiteral("workspace"));
    const QString action = request.queryValue(QStringLiteral("action"));
    if (workspace != QLatin1String("drive")) {
        kSampleJson(exchange, 404, R"({"error":"workspace"})");
        return;
    }
    if (action == QLatin1String("inbox")) {
        // Fixed counts that do not come from the tree, so an upload does not change them. One
        // batch has no date and one has no files, the two edge cases of the list.
        const QJsonArray batches{
            QJsonObject{{"date", "2024-05-01"}, {"files", 12}},
            QJsonObject{{"date", "2024-04-30"}, {"files", 3}},
            QJsonObject{{"files", 1}},
            QJsonObject{{"date", "2024-04-29"}, {"files", 0}},
        };
        answer(exchange, QJsonObject{{"schema", "brisel-drive/1"},
                                     {"batches", batches},
                                     {"labels", labels(lang)}});
        return;
    }
    if (action == QLatin1String("log")) {
        answer(exchange, dayLog(request.queryValue(QStringLiteral("folder"))));
        return;
    }
    if (action == QLatin1String("ui")) {
        answer(exchange, pageModel(server, request, lang));
        return;
    }
    // Taken after the branches that do not need it, so the inbox, log and page model do not build
    // the tree. The const reference keeps the reads below from changing it.
    const Tree &tree = treeOf(server);
    const QString path = request.queryValue(QStringLiteral("path"));
    if (action == QLatin1String("tree")) {
        // A path to a file is answered like a missing one, since only a folder has entries.
        if (!tree.contains(path) || !tree.value(path).dir) {
            kSampleJson(exchange, 404,
                        R"({"error":"not_found","message":"Pasta não encontrada."})");
            return;
        }
        QJsonArray entries;
        // Compares each item's parent with the path, so just direct children are listed. The empty
        // key is skipped because the root counts as its own parent and would otherwise appear
        // inside itself.
        for (auto it = tree.cbegin(); it != tree.cend(); ++it)
            if (!it.key().isEmpty() && parentOf(it.key()) == path)
                entries.append(entryOf(it.key(), it.value()));
        answer(exchange, QJsonObject{{"entries", entries}});
        return;
    }
    if (action == QLatin1String("search")) {
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
        QJsonArray entries;
        bool limited = false;
        // An empty query ends the loop before it starts. Without that test it would match every
        // name, as each string contains the empty one.
        for (auto it = tree.cbegin(); it != tree.cend() && !q.isEmpty(); ++it) {
            // Matches on the last part of the path, without regard to case: "acme" finds the
            // folder Clientes/Acme but not the files below it.
            if (it.key().isEmpty() || !it.key().section(u'/', -1).toLower().contains(q))
                continue;
            // Checked after a match and before adding it, so `limited` means that a 501st match
            // exists. Exactly 500 matches leave it false. In the tree as seeded, "scan" returns
            // scan_0001 to scan_0500 and sets it.
            if (entries.size() == 500) {
                limited = true;
                break;
            }
            entries.append(entryOf(it.key(), it.value()));
        }
        answer(exchange, QJsonObject{{"entries", entries}, {"limited", limited}});
        return;
    }
    if (action == QLatin1String("preview") || action == QLatin1String("download")) {
        // The root exists in the tree but has no name to give a file, so it is refused here and
        // the whole drive cannot be fetched as one ZIP.
        if (!tree.contains(path) || path.isEmpty()) {
            kSampleJson(exchange, 404,
                        R"({"error":"not_found","message":"Arquivo não encontrado."})");
            return;
        }
        // On a const QMap operator[] inserts nothing and returns a copy, which the reference keeps
        // alive to the end of the block.
        const Node &node = tree[path];
        QString name = path.section(u'/', -1);
        QByteArray bytes;
        QByteArray type = "application/octet-stream";
        if (node.dir) {
            QList<KSampleZipFile> zipped;
            // The slash added to the path keeps a sibling such as "Clientes/Acme 2" out of the ZIP
            // of "Clientes/Acme". The names inside are relative to the folder:
            // "Clientes/Acme/Notas/x.pdf" is stored as "Notas/x.pdf". Folders are not entries
            // themselves, so an empty one leaves no trace.
            for (auto it = tree.cbegin(); it != tree.cend(); ++it)
                if (!it.value().dir && it.key().startsWith(path + u'/'))
                    zipped.append({it.key().mid(path.size() + 1), contentOf(it.key(), it.value())});
            bytes = kSampleZip(zipped);
            name += QStringLiteral(".zip");
            type = "application/zip";
        } else {
            bytes = contentOf(path, node);
            // The type follows the kind, not the name's extension. Uploaded files have no kind and
            // keep the general type, even when they are called .pdf.
            if (node.kind == u"pdf")
                type = "application/pdf";
            else if (node.kind == u"png")
                type = "image/png";
        }
        // Header values are limited to ASCII, so the real name goes percent-encoded in filename*,
        // with a plain filename for clients that do not read it. "Galpão 3.zip" becomes
        // "Galp%C3%A3o%203.zip".
        const QByteArray disposition =
            "attachment; filename=\"download\"; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
        exchange->respond(200, {{"Content-Type", type}, {"Content-Disposition", disposition}},
                          bytes);
        return;
    }
    kSampleJson(exchange, 400, R"({"error":"action"})");
}

// Carries out the writes: a multipart body is an upload, anything else is read as a JSON command.
// Each check answers and returns before the tree is touched, so a refused command leaves it as it
// was.
void serveAction(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // Sends the error but does not leave the handler. Each use has to be followed by a return, or
    // a second answer would be sent on the same exchange.
    const auto refuse = [&](int status, const char *error, const char *message) {
        kSampleJson(exchange, status,
                    QJsonDocument(QJsonObject{{"error", error}, {"message", message}})
                        .toJson(QJsonDocument::Compact));
    };
    // Comes before the body is read, so a user who may not write gets 403 even for an unknown
    // action or a missing path.
    if (!mayWrite(server, request)) {
        refuse(403, "forbidden", "Sem permissão para alterar o drive.");
        return;
    }
    Tree &tree = treeOf(server);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        // Read once for the request, so all its files land in the same folder even around
        // midnight. The ISO form matches the seeded INBOX/2024-05-01.
        const QString today = kSampleJapanNow().date().toString(Qt::ISODate);
        const QString folder = QStringLiteral("INBOX/") + today;
        QJsonArray stored;
        QJsonArray failed;
        for (const KSamplePart &part : *parts) {
            // The form's plain fields, such as the workspace and the action, arrive as parts too
            // and are passed over here.
            if (!part.file || part.name != u"files[]")
                continue;
            // The limit is for each file and inclusive: 1048576 bytes are stored and one more is
            // refused. A refused file does not stop the others, and the answer is still 200 with
            // both lists.
            if (part.value.size() > 1048576) {
                failed.append(QJsonObject{{"name", part.fileName}, {"reason", "muito_grande"}});
                continue;
            }
            // The day's folder is made with the first file accepted, so an upload in which all are
            // refused leaves no empty folder behind. Its parent INBOX exists, because top items
            // cannot be renamed or deleted.
            if (!tree.contains(folder))
                tree[folder] = Node{true, {}, {}, 0, now};
            // Keeps the part after the last slash, so "fotos/a.png" is stored as "a.png" and
            // cannot create levels that have no folder entry. A name that ends up empty gets a
            // fixed one.
            QString name = part.fileName.section(u'/', -1);
            if (name.isEmpty())
                name = QStringLiteral("arquivo");
            // A file of the same name in today's folder is replaced without an error, unlike in
            // fs_mkdir and fs_rename. The kind stays empty, so contentOf() returns these bytes as
            // they are.
            tree[folder + u'/' + name] = Node{false, part.value, {}, part.value.size(), now};
            stored.append(QJsonObject{{"name", name}, {"size", part.value.size()}});
        }
        QJsonObject out{{"ok", true}, {"stored", stored}, {"failed", failed}};
        // "dir" tells the client where the files went and is left out when none was stored.
        if (!stored.isEmpty())
            out.insert("dir", folder);
        answer(exchange, out);
        return;
    }
    // A body that is not a JSON object gives an empty one here. All the values are then empty
    // strings, and the request ends in the 400 at the bottom.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value("action").toString();
    const QString path = body.value("path").toString();
    const QString name = body.value("name").toString().trimmed();
    // A name is one step of a path. A slash in it would make a key whose parent folder has no
    // entry, which breaks the rule that each item's folder is in the tree.
    const auto badName = [](const QString &n) {
        return n.isEmpty() || n == u"." || n == u".." || n.contains(u'/') || n.contains(u'\\');
    };
    // True for whatever lies directly under the root, which includes README and folders made there
    // later, not just the five seeded ones.
    const auto isTop = [](const QString &p) { return !p.isEmpty() && !p.contains(u'/'); };
    if (action == u"fs_mkdir") {
        if (!tree.contains(path) || !tree.value(path).dir) {
            refuse(404, "not_found", "Pasta não encontrada.");
            return;
        }
        if (badName(name)) {
            refuse(422, "nome_invalido", "Nome inválido.");
            return;
        }
        // At the root the name is the whole path. A slash in front would make a key that does not
        // match the form of the others.
        const QString made = path.isEmpty() ? name : path + u'/' + name;
        // Files and folders share one map, so a folder cannot take the name of a file either. The
        // comparison is case-sensitive.
        if (tree.contains(made)) {
            refuse(409, "fs_exists", "Já existe.");
            return;
        }
        tree[made] = Node{true, {}, {}, 0, now};
        answer(exchange, QJsonObject{{"ok", true}, {"path", made}});
        return;
    }
    if (action == u"fs_rename" || action == u"fs_delete") {
        if (path.isEmpty() || !tree.contains(path)) {
            refuse(404, "not_found", "Item não encontrado.");
            return;
        }
        if (isTop(path)) {
            refuse(423, "fs_protected", "Pasta protegida.");
            return;
        }
        // Stays empty for a delete, and the code below uses that to tell the two actions apart. A
        // rename cannot leave it empty, because it has at least a slash and a name.
        QString renamed;
        if (action == u"fs_rename") {
            if (badName(name)) {
                refuse(422, "nome_invalido", "Nome inválido.");
                return;
            }
            // The parent is never the root here, since top items were refused above, so the slash
            // is right in every case. Renaming an item to its present name finds the item itself
            // and answers 409.
            renamed = parentOf(path) + u'/' + name;
            if (tree.contains(renamed)) {
                refuse(409, "fs_exists", "Já existe.");
                return;
            }
        }
        // Items that move are gathered apart and put back after the loop, so the map does not
        // receive new keys while it is being walked. For a delete it stays empty.
        Tree moved;
        for (auto it = tree.begin(); it != tree.end();) {
            // Takes the item and all below it. The slash again protects siblings that merely start
            // with the same text.
            if (it.key() == path || it.key().startsWith(path + u'/')) {
                // The rest of the key after the old path is kept. Renaming "Clientes/Acme" to
                // "Beta" turns "Clientes/Acme/Notas" into "Clientes/Beta/Notas", while the folder
                // itself has an empty rest. The nodes are carried over with their old dates.
                if (!renamed.isEmpty())
                    moved.insert(renamed + it.key().mid(path.size()), it.value());
                // erase() returns the next item; stepping the old iterator would use one that is
                // no longer valid.
                it = tree.erase(it);
            } else {
                ++it;
            }
        }
        // Overwrites nothing: the new path was checked to be free, and an item below it could not
        // exist without its folder.
        tree.insert(moved);
        QJsonObject out{{"ok", true}};
        if (!renamed.isEmpty())
            out.insert("path", renamed);
        answer(exchange, out);
        return;
    }
    refuse(400, "action", "Ação desconhecida.");
}

} // namespace drive_sample

namespace {
// Reads and writes have separate paths and handlers, so the write check in serveAction() does not
// stand in the way of a user who may just read.
const KSampleRoute kDriveRoute("GET", "/api/mobile/brisel/v1/drive_page.php", drive_sample::serve);
const KSampleRoute kDriveAction("POST", "/api/mobile/brisel/v1/drive_action.php",
                                drive_sample::serveAction);
} // namespace
