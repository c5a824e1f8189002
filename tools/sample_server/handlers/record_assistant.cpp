// The record assistant: GET with `entity_type` answers the assistant's presentation; the
// multipart POST (entity_type, entity_id, entity_label, messages) answers a reply that names
// the record and the last question, with a bold run and a chart picture on the product's web
// host (served below), and the address of the conversation in the external chat tool. Its
// texts in pt, ja or en by ui_lang.
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {

// The language changes just the subtitle; the agent's name and emoji are the same in pt, ja and
// en.
QByteArray presentation(KSampleLang lang)
{
    const QJsonObject out{
        {QStringLiteral("agent"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Vask")},
                                              {QStringLiteral("emoji"), QStringLiteral("🤖")}}},
        {QStringLiteral("i18n"), QJsonObject{{QStringLiteral("subtitle"),
                                              kSamplePick(lang, "Registro", "記録", "Record")}}},
        {QStringLiteral("owui_url"), QString()}};
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// The server parameter stays unnamed because the answer is built from the request alone: nothing
// is looked up or stored, and `entity_type` is not read.
void reply(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // `field` below captures this optional by reference and dereferences it, so the empty case has
    // to return first.
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    if (!parts) {
        kSampleJson(exchange, 400, R"({"error":"multipart_expected"})");
        return;
    }
    // A missing part and an empty one both come back as an empty string, so a request that lacks a
    // field still gets a 200.
    auto field = [&parts](const char *name) {
        const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
        return part ? QString::fromUtf8(part->value) : QString();
    };
    // Text that isn't a JSON array parses to an empty array, which leaves the question empty
    // instead of failing the request. Otherwise the last element counts, whatever its other keys
    // say: [{"content":"a"},{"content":"b"}] gives "b".
    const QJsonArray messages = QJsonDocument::fromJson(field("messages").toUtf8()).array();
    const QString question =
        messages.isEmpty() ? QString()
                           : messages.last().toObject().value(QStringLiteral("content")).toString();
    // With no label the record is named by its id, so id 42 reads "#42".
    const QString label = field("entity_label").isEmpty() ? QStringLiteral("#") + field("entity_id")
                                                          : field("entity_label");
    // Each translation needs all of %1, %2 and %3. The three-argument `arg` fills them in one
    // pass, so a question that itself contains "%3" is kept as typed; chained calls would replace
    // it.
    const QString content =
        kSamplePick(kSampleLangOf(exchange->request()),
                    "**%1** — sobre \"%2\": o saldo está de acordo com as últimas "
                    "movimentações. Veja o gráfico das últimas 4 semanas:\n"
                    "https://app.brisel.test/assistant/stock-chart.png\n"
                    "Detalhes em https://app.brisel.test/records/%3",
                    "**%1** — 「%2」について: 在庫数は最近の入出庫と一致しています。"
                    "過去4週間のグラフ:\n"
                    "https://app.brisel.test/assistant/stock-chart.png\n"
                    "詳細は https://app.brisel.test/records/%3",
                    "**%1** — about \"%2\": the balance agrees with the latest movements. "
                    "See the chart of the last 4 weeks:\n"
                    "https://app.brisel.test/assistant/stock-chart.png\n"
                    "Details at https://app.brisel.test/records/%3")
            .arg(label, question, field("entity_id"));
    QJsonObject answer{{QStringLiteral("content"), content},
                       {QStringLiteral("owui_chat_url"),
                        QStringLiteral("https://app.brisel.test/owui/c/") + field("entity_id")}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

/// A small bar chart, drawn once.
QByteArray chartPng()
{
    // The static's initializer runs on the first call only; later calls return the same bytes,
    // implicitly shared.
    static const QByteArray png = [] {
        QImage image(480, 220, QImage::Format_RGB32);
        image.fill(QColor(0xF8, 0xFA, 0xFC));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Bar heights in pixels, unscaled, one for each of the 4 weeks the reply mentions. They
        // must stay below 190, the baseline's y, to fit the image.
        const int values[] = {62, 88, 74, 120};
        for (int i = 0; i < 4; ++i) {
            const int h = values[i];
            // y grows downwards, so a bar starts at 190 - h: the first, 62 high, fills rows 128 to
            // 189 and rests on the axis at 190. The last starts at x = 360 and ends before the
            // axis does at 450.
            painter.fillRect(QRect(60 + i * 100, 190 - h, 56, h), QColor(0x25, 0x63, 0xEB));
        }
        painter.setPen(QColor(0x94, 0xA3, 0xB8));
        painter.drawLine(40, 190, 450, 190);
        // Painting has to be finished before the image is encoded.
        painter.end();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        return out.data();
    }();
    return png;
}

// One path serves both calls, so the handler splits them itself: any method other than POST gets
// the presentation.
const KSampleRoute
    kAssistant("*", "/api/mobile/brisel/v1/record_assistant_page.php",
               [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                   if (exchange->request().method == "POST")
                       reply(server, exchange);
                   else
                       kSampleJson(exchange, 200, presentation(kSampleLangOf(exchange->request())));
               });

// The path must match the picture's address in all three texts of `reply`.
const KSampleRoute kChart("GET", "/assistant/stock-chart.png",
                          [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respond(200, {{"Content-Type", "image/png"}}, chartPng());
                          });

} // namespace
