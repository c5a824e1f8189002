// The demo company's project library and the stored files of its projects.
//   GET project_library_page.php[?q=…][&type=…]   the catalogue (texts in pt, jp or en by ui_lang)
//   GET project_library_page.php?id=N              one project: facts, files, parts
//   GET project_library_page.php?file_id=N         a file's bytes (bearer needed)
//   GET project_file.php?id=1003&attachment_id=N[&raw=1 | &asset=1&page=P]   project 1003's
//       attachments 9 (a cutting drawing, DXF), 10 (a PDF of three rendered pages), 11 (a photo)
//       and 12 (a STEP part); work order 1003's files tab opens 9, 10 and 11. Another project of
//       the catalogue answers for its own files (project 1001's base-pilar.dxf is 203).
// On a file's own address "preview=auto" answers pending twice, then ready with a PNG;
// "preview=png" gives that PNG. Work order 42's files are the work-order handler's.
#include "handlers/auth.h"
#include "sample_server.h"
#include "sample_zip.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

// projectFiles compares the request's project id with this. An equal id is answered from
// kAttachments, another id is looked up in the catalogue. A request without an id reads as 0 and
// so takes the catalogue path.
constexpr int kDemoProject = 1003;

// Parses library.json once and keeps the object in the server's state, so edits to the file are
// not seen while the key is there. A file that cannot be opened or is not valid JSON gives an
// empty object, which is stored as well: the catalogue then lists nothing and lookups by id end
// empty.
QJsonObject library(KSampleServer &server)
{
    static const QString key = QStringLiteral("project_library.data");
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonObject();
    QFile file(server.dataDir() + QStringLiteral("/project_library/library.json"));
    QJsonObject data;
    if (file.open(QIODevice::ReadOnly))
        data = QJsonDocument::fromJson(file.readAll()).object();
    server.state().insert(key, data);
    return data;
}

QString langOf(const KLocalHttpRequest &request)
{
    // A missing or unknown ui_lang becomes en, so the result can be used as a key in the data's
    // language maps without another check.
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"pt" || lang == u"jp" ? lang : QStringLiteral("en");
}

// A value that is a map of languages read in `lang`; anything else as it is.
QJsonValue inLang(const QJsonValue &value, const QString &lang)
{
    // A map without the asked language gives an undefined value. Put into a QJsonObject, as
    // listPage does with a type's label, it leaves the key out of the answer.
    return value.isObject() ? value.toObject().value(lang) : value;
}

// A page showing a sheet of a drawing set: frame, title block and a part outline per page.
QByteArray libraryPagePng(int page, int width)
{
    // The height follows the bounded width at 420:297 in whole pixels, so 1400 gives 990. The
    // lower bound also keeps the font size of the title block above zero: at 200 the scale is
    // about 0.476 and int(9 * u) is 4.
    const int w = qBound(200, width, 1600);
    const int h = w * 297 / 420;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal u = w / 420.0;
    p.setPen(QPen(QColor(0x1E, 0x29, 0x3B), 1.5 * u));
    p.drawRect(QRectF(10 * u, 10 * u, 400 * u, 277 * u));
    p.drawRect(QRectF(290 * u, 247 * u, 120 * u, 40 * u));
    p.setPen(QPen(QColor(0x02, 0x84, 0xC7), 2 * u));
    // The page number changes only this width and the label: 220 units on page 1, 240 on page 2,
    // 260 on page 3. The outline then ends at 300 units, inside the frame's right edge at 410;
    // from page 9 on it would run past it.
    const QRectF gate(40 * u, 60 * u, (200 + 20 * page) * u, 110 * u);
    p.drawRect(gate);
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(gate.left() + gate.width() * i / 6, gate.top()),
                   QPointF(gate.left() + gate.width() * i / 6, gate.bottom()));
    p.drawEllipse(QPointF(gate.left() + 20 * u, gate.bottom() + 12 * u), 8 * u, 8 * u);
    p.drawEllipse(QPointF(gate.right() - 20 * u, gate.bottom() + 12 * u), 8 * u, 8 * u);
    QFont font = p.font();
    font.setPixelSize(int(9 * u));
    p.setFont(font);
    p.setPen(QColor(0x1E, 0x29, 0x3B));
    p.drawText(QRectF(294 * u, 250 * u, 112 * u, 34 * u), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PORTAO-8M  FOLHA %1/3").arg(page));
    // Painting ends before the image is encoded. The buffer has no file name from which save could
    // take a format, so PNG is named there.
    p.end();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return out.data();
}

// The drawing set as a PDF: the three sheets, each on an A3 landscape page.
QByteArray drawingSetPdf()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner block matters: at its end the painter is destroyed first and the writer after
        // it, which completes the PDF in bytes. Only then may the bytes be returned.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A3));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setResolution(72);
        QPainter painter(&writer);
        // The writer opens on its first page, so newPage is called only before pages 2 and 3; a
        // call for page 1 would leave an empty page in front. Each sheet is scaled to the writer's
        // drawable size.
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                writer.newPage();
            const QImage sheet = QImage::fromData(libraryPagePng(page, 1190), "PNG");
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())),
                              sheet);
        }
    }
    return bytes;
}

// A motor test recording: three seconds of a 220 Hz hum, 8 kHz mono 16-bit WAV.
QByteArray motorHumWav()
{
    constexpr int rate = 8000;
    constexpr int samples = rate * 3;
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The peak of 6000 fits the 16-bit range, so the cast cannot overflow. The sample is then
        // stored low byte first, as WAV wants it, whatever the host's byte order.
        const qint16 v = qint16(6000 * std::sin(2 * M_PI * 220 * i / rate));
        data.append(char(v & 0xFF));
        data.append(char((v >> 8) & 0xFF));
    }
    QByteArray wav;
    QDataStream stream(&wav, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, so the order is set before the first
    // number. The tags go through writeRawData because streaming them with << would put a length
    // in front.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of header and the data. With 24000
    // samples of two bytes that is 36 + 48000 = 48036, in a file of 48044 bytes.
    stream << quint32(36 + data.size());
    stream.writeRawData("WAVEfmt ", 8);
    // The format block: 16 bytes long, plain PCM, one channel, 8000 samples and so 16000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. It has to agree with the loop above, which writes
    // exactly that.
    stream << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
           << quint16(2) << quint16(16);
    stream.writeRawData("data", 4);
    stream << quint32(data.size());
    stream.writeRawData(data.constData(), int(data.size()));
    return wav;
}

// The bytes and content type of a file by its extension.
std::pair<QByteArray, QByteArray> libraryFileBytes(const KSampleServer &server, const QString &name,
                                                   int id)
{
    // The text after the last dot decides, in lower case, so Plan.PDF is a PDF. A branch that
    // reads a file returns only when the file opens; otherwise the checks run on to the last line,
    // so a missing parts.csv is answered with the ZIP opening bytes and their type.
    const QString ext = name.section(QLatin1Char('.'), -1).toLower();
    if (ext == u"pdf")
        return {drawingSetPdf(), "application/pdf"};
    if (ext == u"wav")
        return {motorHumWav(), "audio/wav"};
    if (ext == u"zip") {
        QFile file(server.dataDir() + QStringLiteral("/project_library/pacote-fabricacao.zip"));
        if (file.open(QIODevice::ReadOnly))
            return {file.readAll(), "application/zip"};
    }
    // Office files are kept as their XML parts and zipped when asked for.
    const QString packages = server.dataDir() + QStringLiteral("/project_library/packages/");
    if (ext == u"xlsx" || ext == u"xlsm")
        return {kSampleZipFolder(packages + QStringLiteral("Estimate.xlsx")),
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"};
    if (ext == u"docx" || ext == u"docm")
        return {kSampleZipFolder(packages + QStringLiteral("Proposal.docx")),
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document"};
    if (ext == u"pptx" || ext == u"pptm")
        return {kSampleZipFolder(packages + QStringLiteral("Review.pptx")),
                "application/vnd.openxmlformats-officedocument.presentationml.presentation"};
    if (ext == u"csv") {
        QFile file(server.dataDir() + QStringLiteral("/project_library/parts.csv"));
        if (file.open(QIODevice::ReadOnly))
            return {file.readAll(), "text/csv; charset=utf-8"};
    }
    // The id picks the sheet, so different files can show different pages: id 11 gives 1 + 11 % 3
    // = 3. A jpg name gets PNG bytes too, and the content type says so.
    if (ext == u"png" || ext == u"jpg")
        return {libraryPagePng(1 + id % 3, 1200), "image/png"};
    if (ext == u"txt")
        return {"Portão deslizante industrial\nConferir medidas do vão antes do corte.\n"
                "Pintura: fundo epóxi + PU cinza.\n",
                "text/plain; charset=utf-8"};
    if (ext == u"dxf") {
        // The shop's drawings (written by brisel-kit-seeds): the base plate by its name, the
        // others by turns.
        static const char *const kDrawings[] = {"base-pilar.dxf", "guard-bracket.dxf",
                                                "flange-f6.dxf"};
        // The double modulo keeps the index within 0 to 2 even for a negative id: -1 % 3 is -1 in
        // C++, and (-1 + 3) % 3 is 2. Id 9 gives 0, the first drawing.
        const QString file =
            name == u"base-pilar.dxf" ? name : QString::fromLatin1(kDrawings[(id % 3 + 3) % 3]);
        QFile drawing(server.dataDir() + QStringLiteral("/drawings/") + file);
        if (drawing.open(QIODevice::ReadOnly))
            return {drawing.readAll(), "application/dxf"};
    }
    if (ext == u"glb" || ext == u"stl" || ext == u"obj" || ext == u"gltf") {
        // The library's models (written by brisel-kit-seeds); another name shows the bench.
        const QString models = server.dataDir() + QStringLiteral("/project_library/models/");
        QFile model(models + name);
        // A name with a slash takes the bench even if a file exists at that path. When the bench
        // cannot be opened either, the function goes on to its closing lines.
        if (!QFileInfo(model).isFile() || name.contains(u'/'))
            model.setFileName(models + QStringLiteral("bancada.glb"));
        if (model.open(QIODevice::ReadOnly)) {
            static const QHash<QString, QByteArray> kTypes{{"glb", "model/gltf-binary"},
                                                           {"gltf", "model/gltf+json"},
                                                           {"stl", "model/stl"},
                                                           {"obj", "model/obj"}};
            return {model.readAll(), kTypes.value(ext)};
        }
    }
    if (ext == u"step" || ext == u"stp")
        return {"ISO-10303-21;\nHEADER;\nFILE_NAME('portao.step');\nENDSEC;\nEND-ISO-10303-21;\n",
                "application/step"};
    if (ext == u"dwg")
        return {QByteArray("AC1032") + QByteArray(512, '\0'), "application/acad"};
    if (ext == u"webm")
        return {QByteArray::fromHex("1a45dfa39f4286810142f7810142f2810442f381084282847765626d"),
                "video/webm"};
    // Anything else: a ZIP archive's opening bytes.
    return {QByteArray("PK\x03\x04", 4) + QByteArray(256, '\0'), "application/zip"};
}

// Answers the conversion service's protocol for one file when the request asks for it.
// STEP files preview as the GLB of their model, everything else as a page picture.
bool answerPreview(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                   const QString &fileKey, const QString &name)
{
    const QString preview = exchange->request().queryValue(QStringLiteral("preview"));
    // False means that the request has no preview parameter and nothing has been sent. Any other
    // value is answered here, if only with a 404, and the caller must return at once without a
    // second answer.
    if (preview.isEmpty())
        return false;
    const QString ext = name.section(QLatin1Char('.'), -1).toLower();
    const bool step = ext == u"step" || ext == u"stp";
    if (preview == u"auto") {
        // The count lives in the server's state and is not reset here: polls 1 and 2 answer
        // pending, the third and all later ones ready. Both routes form the same key for a
        // catalogue file, file.203 for instance, so polls on either address add up.
        const QString key = QStringLiteral("project_library.polls.") + fileKey;
        const int polls = server.state().value(key).toInt() + 1;
        server.state().insert(key, polls);
        exchange->respond(200, {{"Content-Type", "application/json"}},
                          polls <= 2 ? QByteArray(R"({"state":"pending"})")
                          : step
                              ? QByteArray(R"({"state":"ready","format":"glb","embedded":false})")
                              : QByteArray(R"({"state":"ready","format":"png","embedded":false})"));
        return true;
    }
    // A glb preview of a file that is not STEP, or whose model cannot be opened, also passes the
    // png branch and ends in the 404.
    if (preview == u"glb" && step) {
        QFile model(server.dataDir() +
                    QStringLiteral("/project_library/models/portao-preview.glb"));
        if (model.open(QIODevice::ReadOnly)) {
            exchange->respond(200, {{"Content-Type", "model/gltf-binary"}}, model.readAll());
            return true;
        }
    }
    if (preview == u"png") {
        exchange->respond(200, {{"Content-Type", "image/png"}}, libraryPagePng(2, 1400));
        return true;
    }
    kSampleJson(exchange, 404, R"({"error":"no_preview"})");
    return true;
}

// An empty type or an empty q lets each project through its own test. The type must be equal; q is
// one substring looked for in name, description and tags joined by blanks, so several words match
// only in the order in which they stand there.
bool matches(const QJsonObject &project, const QString &q, const QString &type)
{
    if (!type.isEmpty() && project.value(QStringLiteral("type")).toString() != type)
        return false;
    if (q.isEmpty())
        return true;
    QStringList haystack{project.value(QStringLiteral("name")).toString(),
                         project.value(QStringLiteral("description")).toString()};
    for (const QJsonValue &tag : project.value(QStringLiteral("tags")).toArray())
        haystack << tag.toString();
    return haystack.join(QLatin1Char(' ')).contains(q, Qt::CaseInsensitive);
}

QJsonObject listPage(const QJsonObject &data, const KLocalHttpRequest &request)
{
    const QString lang = langOf(request);
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    const QString type = request.queryValue(QStringLiteral("type"));
    QJsonArray types;
    for (const QJsonValue &entry : data.value(QStringLiteral("types")).toArray()) {
        const QJsonObject t = entry.toObject();
        types.append(QJsonObject{{"key", t.value(QStringLiteral("key"))},
                                 {"label", inLang(t.value(QStringLiteral("label")), lang)}});
    }
    QJsonArray items;
    for (const QJsonValue &entry : data.value(QStringLiteral("projects")).toArray()) {
        const QJsonObject project = entry.toObject();
        if (!matches(project, q, type))
            continue;
        QJsonObject item;
        // The values are copied as stored, and a key the project lacks is left out. Files and
        // parts go out only as counts; the lists themselves come with the answer for one project.
        for (const char *key : {"id", "name", "description", "has", "tags", "updated_at"})
            item.insert(QLatin1String(key), project.value(QLatin1String(key)));
        item.insert(QStringLiteral("file_count"),
                    project.value(QStringLiteral("files")).toArray().size());
        item.insert(QStringLiteral("parts_count"),
                    project.value(QStringLiteral("parts")).toArray().size());
        items.append(item);
    }
    // The total is taken after filtering and equals the length of items: the answer has no paging.
    return {{"ok", true},
            {"t", data.value(QStringLiteral("t")).toObject().value(lang)},
            {"types", types},
            {"total", items.size()},
            {"new_url", data.value(QStringLiteral("web")).toString() + QStringLiteral("/new.php")},
            {"items", items}};
}

QJsonObject findProject(const QJsonObject &data, int id)
{
    for (const QJsonValue &entry : data.value(QStringLiteral("projects")).toArray()) {
        if (entry.toObject().value(QStringLiteral("id")).toInt() == id)
            return entry.toObject();
    }
    return {};
}

// Looks through the files of all projects, since a file_id request names no project. File ids must
// therefore be unique over the whole catalogue; of two equal ones the first is answered. An empty
// object means not found.
QJsonObject findFile(const QJsonObject &data, int fileId)
{
    for (const QJsonValue &entry : data.value(QStringLiteral("projects")).toArray()) {
        for (const QJsonValue &file : entry.toObject().value(QStringLiteral("files")).toArray()) {
            if (file.toObject().value(QStringLiteral("id")).toInt() == fileId)
                return file.toObject();
        }
    }
    return {};
}

const KSampleRoute
    libraryPage("GET", "/api/mobile/brisel/v1/project_library_page.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    if (!kSampleAuthorized(server, exchange))
                        return;
                    const KLocalHttpRequest &request = exchange->request();
                    const QJsonObject data = library(server);
                    const QString fileId = request.queryValue(QStringLiteral("file_id"));
                    // file_id is looked at before id, so a request with both gets the file.
                    if (!fileId.isEmpty()) {
                        const QJsonObject file = findFile(data, fileId.toInt());
                        if (file.isEmpty()) {
                            kSampleJson(exchange, 404, R"({"error":"not_found"})");
                            return;
                        }
                        // Asked before the bytes are made, so a poll does not render a PDF or read
                        // a model that would not be sent.
                        if (answerPreview(server, exchange, QStringLiteral("file.") + fileId,
                                          file.value(QStringLiteral("name")).toString()))
                            return;
                        const QString name = file.value(QStringLiteral("name")).toString();
                        const auto [bytes, type] = libraryFileBytes(server, name, fileId.toInt());
                        exchange->respond(200, {{"Content-Type", type}}, bytes);
                        return;
                    }
                    const QString id = request.queryValue(QStringLiteral("id"));
                    if (id.isEmpty()) {
                        kSampleJson(exchange, 200, QJsonDocument(listPage(data, request)).toJson());
                        return;
                    }
                    QJsonObject project = findProject(data, id.toInt());
                    if (project.isEmpty()) {
                        kSampleJson(exchange, 404, R"({"error":"not_found"})");
                        return;
                    }
                    // take removes the two lists from the item, so they go out beside it and not
                    // twice. The project is a copy, so the library kept in the server's state
                    // stays whole.
                    const QJsonArray files = project.take(QStringLiteral("files")).toArray();
                    const QJsonArray parts = project.take(QStringLiteral("parts")).toArray();
                    project.insert(QStringLiteral("edit_url"),
                                   data.value(QStringLiteral("web")).toString() +
                                       QStringLiteral("/edit.php?id=") + id);
                    const QJsonObject answer{
                        {"ok", true},
                        {"t", data.value(QStringLiteral("t")).toObject().value(langOf(request))},
                        {"item", project},
                        {"files", files},
                        {"parts", parts}};
                    kSampleJson(exchange, 200, QJsonDocument(answer).toJson());
                });

// One attachment of the demo project. The extension of the name decides the bytes through
// libraryFileBytes; kind and pages are only reported to the client, with 0 for a file that has no
// separate pages to offer.
struct DemoAttachment {
    int id;
    const char *name;
    const char *kind;
    int pages;
};

const DemoAttachment kAttachments[] = {
    {9, "corte-chapas.dxf", "cad", 0},
    {10, "portao-conjunto.pdf", "pdf", 3},
    {11, "montagem-obra.jpg", "image", 0},
    {12, "portao.step", "other", 0},
};

// Project 1003's attachments; other projects' requests go on to the work-order handler.
const KSampleGate projectFiles([](KSampleServer &server,
                                  const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    // The gate is not bound to an address as a route is, so it checks method and path itself.
    // False passes the request on, true says that it has been dealt with.
    if (request.method != "GET" || request.path != u"/api/mobile/brisel/v1/project_file.php")
        return false;
    const int projectId = request.queryValue(QStringLiteral("id")).toInt();
    const int attachmentId = request.queryValue(QStringLiteral("attachment_id")).toInt();
    if (projectId != kDemoProject) {
        // A file of the library's catalogue, opened by its project and file id.
        QJsonObject file;
        const QJsonObject project = findProject(library(server), projectId);
        for (const QJsonValue &v : project.value(QStringLiteral("files")).toArray()) {
            if (v.toObject().value(QStringLiteral("id")).toInt() == attachmentId)
                file = v.toObject();
        }
        // The lookup comes before the authorization check, so a project or file the catalogue does
        // not know is passed on untouched, for the next handler to check and answer.
        if (file.isEmpty())
            return false;
        if (!kSampleAuthorized(server, exchange))
            return true;
        if (answerPreview(server, exchange, QStringLiteral("file.%1").arg(attachmentId),
                          file.value(QStringLiteral("name")).toString()))
            return true;
        const QString name = file.value(QStringLiteral("name")).toString();
        const auto [bytes, type] = libraryFileBytes(server, name, attachmentId);
        if (request.queryValue(QStringLiteral("raw")) == u"1") {
            exchange->respond(200, {{"Content-Type", type}}, bytes);
            return true;
        }
        // The bytes are built even when only these facts are asked for, because size is taken from
        // them and so equals what raw=1 sends.
        const QJsonObject answer{{"ok", true},
                                 {"name", name},
                                 {"kind", name.endsWith(u".dxf") ? "cad" : "other"},
                                 {"pages", 0},
                                 {"size", bytes.size()},
                                 {"created_label", file.value(QStringLiteral("created_label"))},
                                 {"original_url", QString()}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson());
        return true;
    }
    if (!kSampleAuthorized(server, exchange))
        return true;
    const DemoAttachment *found = nullptr;
    for (const DemoAttachment &a : kAttachments) {
        if (a.id == attachmentId)
            found = &a;
    }
    if (!found) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    if (answerPreview(server, exchange, QStringLiteral("attachment.%1").arg(attachmentId),
                      QString::fromUtf8(found->name)))
        return true;
    const QString name = QString::fromUtf8(found->name);
    if (request.queryValue(QStringLiteral("asset")) == u"1") {
        // A missing or unreadable page reads as 0 and becomes 1; page=7 becomes 3. The upper bound
        // is the number of sheets, so it belongs with the pages value in kAttachments and the loop
        // in drawingSetPdf.
        const int page = qBound(1, request.queryValue(QStringLiteral("page")).toInt(), 3);
        exchange->respond(200, {{"Content-Type", "image/png"}}, libraryPagePng(page, 1400));
        return true;
    }
    const auto [bytes, type] = libraryFileBytes(server, name, attachmentId);
    if (request.queryValue(QStringLiteral("raw")) == u"1") {
        exchange->respond(200, {{"Content-Type", type}}, bytes);
        return true;
    }
    const QJsonObject answer{{"ok", true},
                             {"name", name},
                             {"kind", QString::fromUtf8(found->kind)},
                             {"pages", found->pages},
                             {"size", bytes.size()},
                             {"created_label", QStringLiteral("2026-12-12")},
                             {"original_url", QString()}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson());
    return true;
});

} // namespace
