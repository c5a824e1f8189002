// The commute route map of a person: GET with `target` answers the page (current file, two
// earlier ones, labels in pt, ja or en by ui_lang), GET with `file=<id>` answers that file's bytes,
// and a multipart POST with `target` and `commute_map_file` makes the upload the current file (the
// former one moves to the history). Uploads live in memory for as long as the server runs.
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kCommutePhrases[] = {
    {"Mapa de deslocamento", "通勤経路図", "Commute map"},
    {"Trajeto de casa até o trabalho, usado no cálculo do vale-transporte.",
     "自宅から職場までの経路。通勤手当の計算に使います。",
     "The route from home to work, used to work out the travel allowance."},
    {"Nenhum mapa enviado ainda.", "まだ地図が送られていません。", "No map sent yet."},
    {"JPG, PNG, WEBP, GIF, HEIC ou PDF, até 10 MB.", "JPG・PNG・WEBP・GIF・HEIC・PDF、10 MB まで。",
     "JPG, PNG, WEBP, GIF, HEIC or PDF, up to 10 MB."},
    {"Anexar mapa", "地図を添付", "Attach map"},
    {"Substituir mapa", "地図を差し替え", "Replace map"},
    {"Enviar", "送信", "Send"},
    {"Mapa de deslocamento salvo.", "通勤経路図を保存しました。", "Commute map saved."},
    {"Arquivo vazio ou maior que 10 MB.", "ファイルが空か 10 MB を超えています。",
     "The file is empty or larger than 10 MB."},
    {"Histórico (%d)", "履歴 (%d)", "History (%d)"},
    {"Envie um arquivo.", "ファイルを送ってください。", "Send a file."},
};

// Describes a file without its bytes, which serveFile looks up by the same id. The date is
// ready-made dd/MM/yyyy text, and web_url is a fixed base with the id appended, so id 100 gives a
// path ending in /commute/100.
QJsonObject fileEntry(const QString &id, const QString &name, const QString &date,
                      const QString &mime)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("date"), date},
            {QStringLiteral("mime"), mime},
            {QStringLiteral("web_url"), QStringLiteral("https://app.brisel.test/commute/") + id}};
}

// Kept in Portuguese, worded exactly as in kCommutePhrases, because pageOf translates by matching
// those texts. The %d in the history label is sent unfilled, for the client to replace with a
// number.
QJsonObject labels()
{
    return {
        {QStringLiteral("title"), QStringLiteral("Mapa de deslocamento")},
        {QStringLiteral("hint"),
         QStringLiteral("Trajeto de casa até o trabalho, usado no cálculo do vale-transporte.")},
        {QStringLiteral("empty"), QStringLiteral("Nenhum mapa enviado ainda.")},
        {QStringLiteral("formats"), QStringLiteral("JPG, PNG, WEBP, GIF, HEIC ou PDF, até 10 MB.")},
        {QStringLiteral("attach"), QStringLiteral("Anexar mapa")},
        {QStringLiteral("replace"), QStringLiteral("Substituir mapa")},
        {QStringLiteral("save"), QStringLiteral("Enviar")},
        {QStringLiteral("saved"), QStringLiteral("Mapa de deslocamento salvo.")},
        {QStringLiteral("error_file"), QStringLiteral("Arquivo vazio ou maior que 10 MB.")},
        {QStringLiteral("history"), QStringLiteral("Histórico (%d)")}};
}

/// The files of a target, newest first: kept in the server state once a target uploaded.
QJsonArray filesOf(KSampleServer &server, const QString &target)
{
    // The list is kept per target, the target's text being the end of the key. Requests that name
    // no target share the list under the bare prefix.
    const QVariant kept = server.state().value(QStringLiteral("commute.files.") + target);
    if (kept.isValid())
        return QJsonDocument::fromJson(kept.toByteArray()).array();
    // Until its first upload each target shows these same three files. They are not stored when
    // read; upload saves them behind the new entry, as 100, 31, 17, 9.
    return {fileEntry(QStringLiteral("31"), QStringLiteral("rota-2026-03.png"),
                      QStringLiteral("05/03/2026"), QStringLiteral("image/png")),
            fileEntry(QStringLiteral("17"), QStringLiteral("rota-2025-11.pdf"),
                      QStringLiteral("12/11/2025"), QStringLiteral("application/pdf")),
            fileEntry(QStringLiteral("9"), QStringLiteral("rota-2025-04.png"),
                      QStringLiteral("02/04/2025"), QStringLiteral("image/png"))};
}

QByteArray pageOf(KSampleServer &server, const QString &target, KSampleLang lang)
{
    const QJsonArray files = filesOf(server, target);
    QJsonObject page;
    // The first entry is the current file and the rest, in the same order, are the history: the
    // initial list gives 31 as current and 17 and 9 as history. first() must not be called on an
    // empty array, so that case answers null.
    page.insert(QStringLiteral("current"), files.isEmpty() ? QJsonValue() : files.first());
    QJsonArray history;
    for (qsizetype i = 1; i < files.size(); ++i)
        history.append(files.at(i));
    page.insert(QStringLiteral("history"), history);
    // Only the labels are translated, so a file name that happens to equal a phrase is left as it
    // is.
    page.insert(QStringLiteral("labels"), kSampleInLanguage(labels(), lang, kCommutePhrases));
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Goes by the extension alone and never opens the file. "rota.pdf" gives application/pdf, and an
// extension Qt does not know gives application/octet-stream.
QByteArray mimeOf(const QString &name)
{
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
}

void serveFile(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
               const QString &id)
{
    // Uploads are looked up first. Their ids start at 100, so they cannot hide the built-in 31, 17
    // and 9. One counter numbers the files of all targets, so the id is enough to find the bytes.
    const QVariant uploaded = server.state().value(QStringLiteral("commute.bytes.") + id);
    QByteArray bytes;
    QByteArray type;
    if (uploaded.isValid()) {
        bytes = uploaded.toByteArray();
        type = server.state().value(QStringLiteral("commute.mime.") + id).toByteArray();
    } else {
        // The id only picks one of two fixed names and never becomes part of the path. Ids 31 and
        // 9 share one image, and an unknown id leaves the name empty.
        const QString name = id == QLatin1String("17") ? QStringLiteral("route-2025-11.pdf")
                             : id == QLatin1String("31") || id == QLatin1String("9")
                                 ? QStringLiteral("route-2026-03.png")
                                 : QString();
        QFile file(server.dataDir() + QStringLiteral("/files/commute/") + name);
        // The empty name is tested first because the path would then be the folder itself. A
        // sample file missing from the data folder ends in the same 404.
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        bytes = file.readAll();
        type = mimeOf(name);
    }
    exchange->respond(200, {{"Content-Type", type}}, bytes);
}

void upload(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    // Becomes null both when the body is not multipart and when the part is missing, so the one
    // check below covers both. That check also turns away a plain text field of this name and an
    // empty file.
    const KSamplePart *file =
        parts ? kSamplePart(*parts, QStringLiteral("commute_map_file")) : nullptr;
    if (!file || !file->file || file->value.isEmpty()) {
        const QJsonObject refusal{
            {QStringLiteral("error"), QStringLiteral("file_required")},
            {QStringLiteral("message"),
             kSamplePhraseIn(QStringLiteral("Envie um arquivo."),
                             kSampleLangOf(exchange->request()), kCommutePhrases)}};
        kSampleJson(exchange, 422, QJsonDocument(refusal).toJson(QJsonDocument::Compact));
        return;
    }
    // parts can be dereferenced here because a missing value has already led to the refusal above.
    const KSamplePart *targetPart = kSamplePart(*parts, QStringLiteral("target"));
    const QString target = targetPart ? QString::fromUtf8(targetPart->value) : QString();
    // The first upload gets id 100 and leaves 101 for the next. A refused upload returns earlier
    // and uses up no id.
    const int id = server.state().value(QStringLiteral("commute.next_id"), 100).toInt();
    server.state().insert(QStringLiteral("commute.next_id"), id + 1);
    const QString key = QString::number(id);
    const QByteArray mime = mimeOf(file->fileName);
    // The bytes and the type go under the same id, since serveFile takes the type from the state
    // as soon as it finds the bytes.
    server.state().insert(QStringLiteral("commute.bytes.") + key, file->value);
    server.state().insert(QStringLiteral("commute.mime.") + key, mime);
    // Read before the new list is stored, so a first upload picks up the three initial entries and
    // keeps them as history.
    QJsonArray files = filesOf(server, target);
    files.prepend(fileEntry(key, file->fileName,
                            kSampleCompanyToday().toString(QStringLiteral("dd/MM/yyyy")),
                            QString::fromLatin1(mime)));
    server.state().insert(QStringLiteral("commute.files.") + target,
                          QJsonDocument(files).toJson(QJsonDocument::Compact));
    // Has to follow the insert, because pageOf reads the list from the state again. The client
    // gets the whole page back, with the new file as current and the former one at the head of the
    // history.
    kSampleJson(exchange, 200, pageOf(server, target, kSampleLangOf(exchange->request())));
}

// Takes any method on this path and sorts them out inside: POST uploads, and everything else is
// treated as a read.
const KSampleRoute
    kCommuteMap("*", "/api/mobile/brisel/v1/commute_map_page.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    const KLocalHttpRequest &request = exchange->request();
                    if (request.method == "POST") {
                        upload(server, exchange);
                        return;
                    }
                    const QString fileId = request.queryValue(QStringLiteral("file"));
                    // The file parameter wins over target when both are given. The test is for
                    // null, not for empty, so a value that is empty but not null still goes to
                    // serveFile, matches no id and gets the 404 instead of the page.
                    if (!fileId.isNull()) {
                        serveFile(server, exchange, fileId);
                        return;
                    }
                    kSampleJson(exchange, 200,
                                pageOf(server, request.queryValue(QStringLiteral("target")),
                                       kSampleLangOf(request)));
                });

} // namespace
