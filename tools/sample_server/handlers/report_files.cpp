// The files of report 7 (two photos of a cracked guard panel, check notes with their PDF
// rendition, the drawing of the new bracket and a photo of the fixed panel from a comment),
// kept under data/media/uploads/r/:
//   GET /api/mobile/files.php?kind=report&id=7         the file list ({"items":[…]})
//   GET /api/mobile/file.php?kind=report&id=7&att=N    the bytes of file N
//   GET /uploads/r/<name>                              the same files by their web address
// Every one needs a bearer this server accepts; another report or an unknown file is 404.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// One row of the report's file table. The strings reach the client as they stand; a null pdf means
// that the file has no rendition, which leaves out pdf_url in the list.
struct ReportFile {
    const char *file;
    const char *group;
    const char *viewer;
    const char *pdf;
};

// In the order of their index.
const ReportFile kReport7Files[] = {
    {"guard-crack.png", "report", "image", nullptr},
    {"guard-check-notes.docx", "attachment", "", "guard-check-notes.pdf"},
    {"guard-bracket-v2.step", "comment", "", nullptr},
    {"guard-crack-close.png", "report", "image", nullptr},
    {"guard-after-fix.png", "comment", "image", nullptr},
    {"guard-bracket.dxf", "comment", "", nullptr},
};

constexpr int kSampleReport = 7;

// Ends in a slash, so callers append a bare file name.
QString folder(KSampleServer &server)
{
    return server.dataDir() + QStringLiteral("/media/uploads/r/");
}

QByteArray reportFileType(const QString &name)
{
    // The suffix is what follows the last dot, so "guard-bracket-v2.step" gives "step", and
    // lower-casing makes ".PNG" count as png.
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == u"png")
        return "image/png";
    if (ext == u"pdf")
        return "application/pdf";
    if (ext == u"dxf")
        return "application/dxf";
    if (ext == u"docx")
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    // The STEP drawing ends up here, as its suffix has no branch above.
    return "application/octet-stream";
}

// Joins the name to the folder without checking it, so a caller must pass a name taken from
// kReport7Files.
void sendFile(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
              const QString &name)
{
    QFile file(folder(server) + name);
    // A listed file that cannot be opened on disk gets the same 404 as an unlisted one.
    if (!file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    exchange->respond(200, {{"Content-Type", reportFileType(name)}}, file.readAll());
}

// A missing or non-numeric id converts to 0, which differs from 7, so it needs no test of its own.
bool sampleReport(const KLocalHttpRequest &request)
{
    return request.queryValue(QStringLiteral("kind")) == u"report" &&
           request.queryValue(QStringLiteral("id")).toInt() == kSampleReport;
}

const KSampleRoute
    kFiles("GET", "/api/mobile/files.php",
           [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
               if (!kSampleAuthorized(server, exchange))
                   return;
               QJsonArray items;
               // For another report the array stays empty and the answer is still 200.
               if (sampleReport(exchange->request())) {
                   int index = 0;
                   // The index is the position in the table and the same number that file.php
                   // takes as att, so reordering the rows changes which file a client's index
                   // fetches.
                   for (const ReportFile &f : kReport7Files) {
                       const QString name = QString::fromLatin1(f.file);
                       QJsonObject item{{"index", index++},
                                        {"name", name},
                                        {"size", QFileInfo(folder(server) + name).size()},
                                        {"group", QString::fromLatin1(f.group)},
                                        {"viewer", QString::fromLatin1(f.viewer)},
                                        {"url", QStringLiteral("/uploads/r/") + name}};
                       if (f.pdf)
                           item.insert("pdf_url",
                                       QStringLiteral("/uploads/r/") + QLatin1String(f.pdf));
                       items.append(item);
                   }
               }
               kSampleJson(exchange, 200,
                           QJsonDocument(QJsonObject{{"ok", true}, {"items", items}}).toJson());
           });

const KSampleRoute kFile("GET", "/api/mobile/file.php",
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             if (!kSampleAuthorized(server, exchange))
                                 return;
                             const KLocalHttpRequest &request = exchange->request();
                             // Tells "att=0" from a missing or non-numeric att, which toInt also
                             // turns into 0 and which would otherwise fetch the first file.
                             bool number = false;
                             const int att =
                                 request.queryValue(QStringLiteral("att")).toInt(&number);
                             // The range is checked before the table is indexed: with six rows, 5
                             // is the last index served and 6 is a 404.
                             if (!sampleReport(request) || !number || att < 0 ||
                                 att >= int(std::size(kReport7Files))) {
                                 kSampleJson(exchange, 404, R"({"error":"not_found"})");
                                 return;
                             }
                             sendFile(server, exchange,
                                      QString::fromLatin1(kReport7Files[att].file));
                         });

const KSampleGate kUploads([](KSampleServer &server,
                              const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    // Returning false leaves the request unanswered for others to handle. The prefix is 11
    // characters long, the count cut off below: "/uploads/r/guard-crack.png" leaves
    // "guard-crack.png". Change both together.
    if (request.method != "GET" || !request.path.startsWith(QLatin1String("/uploads/r/")))
        return false;
    // True marks the request as dealt with, although no file is sent.
    if (!kSampleAuthorized(server, exchange))
        return true;
    // Only the listed files: no other name, and nothing outside the folder.
    const QString name = request.path.mid(11);
    // The whole name must match, including case. The PDF rendition has no index of its own, so
    // this is where its name is accepted.
    for (const ReportFile &f : kReport7Files) {
        if (name == QLatin1String(f.file) || (f.pdf && name == QLatin1String(f.pdf))) {
            sendFile(server, exchange, name);
            return true;
        }
    }
    kSampleJson(exchange, 404, R"({"error":"not_found"})");
    return true;
});

} // namespace
