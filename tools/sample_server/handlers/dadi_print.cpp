// The floor's printing. GET /api/mobile/v1/print_pdf.php?texts=1 gives the print texts in the
// floor language (pt, jp, else en); with kind=stock_cards|receipt_labels|kanban|logistics_58 it
// draws a small PDF (receipt labels: five labels for two or more part_ids; cut labels: five
// 62 mm labels of work order 42's cutting step in the label_lang asked for, twelve of order
// 1003's print job 57). POST print_job.php
// takes a multipart job for a registered office printer. printers.php lists the registry (three
// named label printers, one of them stopped with its cover open, an office printer, another
// tablet's USB printer) and takes the "report" and "save" actions.
// kind=finance_monthly draws the monthly finance report of `month` on one A4 page, kind=host_usage
// the hosting usage report; event_runsheet, event_planner, event_load and event_sheet an event's
// documents of one phase in the floor language, the run sheet and the field sheets with the
// phase's tasks (event_sheet one page per prepared sheet); dx_quote and dx_contract a
// quote of the contracts board and its contract.
#include "handlers/auth.h"
#include "handlers/dadi_events.h"
#include "multipart.h"
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrlQuery>

namespace {

// Only the exact lowercase codes "pt" and "jp" pass, after trimming. Anything else, "PT" or an
// empty value included, becomes "en", so callers need to handle just three results.
QString printLangOf(const KLocalHttpRequest &request)
{
    const QString lang = QString::fromLatin1(request.header("X-Dadi-Lang")).trimmed();
    return lang == QLatin1String("pt") || lang == QLatin1String("jp") ? lang : QStringLiteral("en");
}

// Expects a result of printLangOf. English is the last return rather than a tested case, so an
// unknown code still gets a full set of texts. The three tables must keep the same keys, since the
// client receives whichever one is picked.
QJsonObject printTexts(const QString &lang)
{
    if (lang == QLatin1String("pt"))
        return {{"print", "Imprimir"},
                {"paper_label", "Papel"},
                {"thermal_58", "58 mm / 62 mm"},
                {"standard", "A4"},
                {"dimensions", "Incluir medidas"},
                {"layout_label", "Orientação"},
                {"portrait", "Retrato"},
                {"landscape", "Paisagem"}};
    if (lang == QLatin1String("jp"))
        return {{"print", "印刷"},  {"paper_label", "用紙"},      {"thermal_58", "58 mm / 62 mm"},
                {"standard", "A4"}, {"dimensions", "寸法を表示"}, {"layout_label", "向き"},
                {"portrait", "縦"}, {"landscape", "横"}};
    return {{"print", "Print"},
            {"paper_label", "Paper"},
            {"thermal_58", "58 mm / 62 mm"},
            {"standard", "A4"},
            {"dimensions", "Include dimensions"},
            {"layout_label", "Orientation"},
            {"portrait", "Portrait"},
            {"landscape", "Landscape"}};
}

// One page for printSheetsPdf. The members are filled by position in braces throughout, so their
// order matters to the builders below.
struct PrintSheet {
    QString heading;
    QStringList lines;
    // Drawn only as bars at the foot of the page, never as readable text. A number that people
    // must read also has to go into the heading or the lines.
    QString code;
};

/// A PDF of the sheets on pages of `size` (millimetres), one sheet a page.
QByteArray printSheetsPdf(const QList<PrintSheet> &sheets, QSizeF size, const QString &title)
{
    // The buffer writes straight into this array, so the array must outlive the writer and is
    // complete only once the writer and painter are gone.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration,
        // before the bytes are returned. Ending the painter is what finishes the PDF, so a return
        // from inside the block would hand back an incomplete document.
        QPdfWriter writer(&out);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velmar sample workspace"));
        // Resolution, page size and margins are set before the painter starts, because the first
        // page takes its geometry at that moment.
        writer.setResolution(150);
        writer.setPageSize(QPageSize(size, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // Device units per millimetre, about 5.9. The 150 must stay equal to the resolution set
        // above, or the measures below no longer come out in millimetres.
        const double mm = 150 / 25.4;
        for (int i = 0; i < sheets.size(); ++i) {
            // The painter already starts on a first page, so only the later sheets ask for a new
            // one. Without the test each document would open with a blank page.
            if (i > 0)
                writer.newPage();
            const PrintSheet &sheet = sheets[i];
            // With zero margins the writer's width and height cover the whole paper, so the
            // offsets below count from the paper's edge.
            const QRectF page(0, 0, writer.width(), writer.height());
            painter.setPen(QPen(Qt::black, 0.4 * mm));
            painter.drawRect(page.adjusted(2 * mm, 2 * mm, -2 * mm, -2 * mm));
            QFont font(QStringLiteral("Noto Sans CJK JP"));
            // Paper narrower than 80 mm gets a 3.4 mm heading, the rest 4.2 mm. On a 62 mm label
            // that is int(3.4 × 5.9) = 20 device units.
            font.setPixelSize(int((size.width() < 80 ? 3.4 : 4.2) * mm));
            font.setBold(true);
            painter.setFont(font);
            double y = 5 * mm;
            painter.drawText(QRectF(5 * mm, y, page.width() - 10 * mm, 7 * mm),
                             Qt::AlignLeft | Qt::AlignVCenter, sheet.heading);
            // The heading starts at 5 mm, so the first line of text starts at 13 mm and the others
            // follow at steps of 5 mm.
            y += 8 * mm;
            font.setBold(false);
            font.setPixelSize(int(3 * mm));
            painter.setFont(font);
            for (const QString &line : sheet.lines) {
                // Text stops once a line would start less than 12 mm above the bottom edge, and
                // the rest is left out, with no extra page. On a page 297 mm high the limit is 285
                // mm, so lines at 13, 18 and so on to 283 are drawn, 55 in all.
                if (y > page.height() - 12 * mm)
                    break;
                painter.drawText(QRectF(5 * mm, y, page.width() - 10 * mm, 5 * mm),
                                 Qt::AlignLeft | Qt::AlignVCenter, line);
                y += 5 * mm;
            }
            // A plain bar pattern standing for the code the floor scans.
            const double barTop = page.height() - 10 * mm;
            double x = 5 * mm;
            // One byte per character for the bars. A character outside Latin-1 has no byte of its
            // own and is replaced in the conversion.
            const QByteArray code = sheet.code.toLatin1();
            // A long code is cut off once the next bar would start within 6 mm of the right edge.
            for (int c = 0; c < code.size() && x < page.width() - 6 * mm; ++c) {
                // The byte's remainder by 3 picks a bar of 0.35, 0.70 or 1.05 mm. "STK" has the
                // bytes 83, 84 and 75, so it draws one wide bar and two narrow ones. Different
                // letters can share a width, so the code can't be read back from the bars.
                const double w = (1 + (code[c] % 3)) * 0.35 * mm;
                painter.fillRect(QRectF(x, barTop, w, 6 * mm), Qt::black);
                x += w + 0.5 * mm;
            }
        }
    }
    return bytes;
}

/// The texts of a cut label in the label language: heading, the part line and the order line.
struct CutLabelWords {
    // The code compared with label_lang. This list is separate from the floor languages of
    // printLangOf and has more entries.
    const char *lang;
    const char *piece;
    const char *length;
    // A whole line of the label, while piece and length are only words put in front of a mark or a
    // measure.
    const char *next;
};

// The first entry is also the fallback of cutLabelsPdf, so moving another language to the top
// changes what an unknown label_lang prints. The texts are UTF-8 and are read with fromUtf8.
const CutLabelWords kCutLabelWords[] = {
    {"jp", "部材", "長さ", "次工程: 溶接"},
    {"pt", "Peça", "Comprimento", "Próxima etapa: Solda"},
    {"en", "Part", "Length", "Next step: Welding"},
    {"tl", "Piraso", "Haba", "Susunod: Hinang"},
    {"zh", "零件", "长度", "下一工序: 焊接"},
    {"vi", "Chi tiết", "Chiều dài", "Bước tiếp: Hàn"},
    {"es", "Pieza", "Longitud", "Siguiente: Soldadura"},
};

// Builds the five labels of the sample frame first, then replaces them when the request is for
// order 1003. The label language comes from the query, not from the floor language header.
QByteArray cutLabelsPdf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("label_lang"));
    // Starting at the first entry keeps the pointer valid when label_lang is empty or unknown;
    // such labels come out in the "jp" words.
    const CutLabelWords *words = &kCutLabelWords[0];
    for (const CutLabelWords &entry : kCutLabelWords)
        if (lang == QLatin1String(entry.lang))
            words = &entry;
    const QString job = request.queryValue(QStringLiteral("print_id"));
    const QString order = QStringLiteral("OS-1042 · Base frame B1");
    const struct {
        const char *mark;
        const char *profile;
        int mm;
    } parts[] = {
        {"B1-01", "Tubo 50×30×2", 1200},   {"B1-02", "Tubo 50×30×2", 1200},
        {"B1-03", "Tubo 40×40×2", 860},    {"B1-04", "Tubo 40×40×2", 860},
        {"B1-05", "Cantoneira 1½\"", 420},
    };
    QList<PrintSheet> sheets;
    for (const auto &part : parts) {
        // For print_id=60 and label_lang=pt the third part gives the heading "Peça B1-03", the
        // line "Comprimento: 860 mm" and the code "CUT-60-B1-03". An empty print_id puts 42 in the
        // code.
        sheets.append(
            {QString::fromUtf8(words->piece) + QLatin1Char(' ') + QString::fromUtf8(part.mark),
             {QString::fromUtf8(part.profile),
              QString::fromUtf8(words->length) + QStringLiteral(": %1 mm").arg(part.mm), order,
              QString::fromUtf8(words->next)},
             QStringLiteral("CUT-") + (job.isEmpty() ? QStringLiteral("42") : job) +
                 QLatin1Char('-') + QString::fromUtf8(part.mark)});
    }
    // Order 1003's steel bracket: print job 57, twelve flat-bar pieces.
    if (job == QLatin1String("57") ||
        request.queryValue(QStringLiteral("ticket_id")) == QLatin1String("1003")) {
        // Either parameter is enough to get here, and the codes below then carry 57 even when
        // print_id holds another number.
        sheets.clear();
        for (int i = 1; i <= 12; ++i) {
            // Padded to two digits with zeros, so the marks run from S3-01 to S3-12.
            const QString mark = QStringLiteral("S3-%1").arg(i, 2, 10, QLatin1Char('0'));
            // Pieces 1 to 8 are 320 mm long, 9 to 12 are 180 mm.
            sheets.append(
                {QString::fromUtf8(words->piece) + QLatin1Char(' ') + mark,
                 {QStringLiteral("Barra chata 50×6"),
                  QString::fromUtf8(words->length) +
                      QStringLiteral(": %1 mm").arg(i <= 8 ? 320 : 180),
                  QStringLiteral("OS-1003 · Suporte de aço"), QString::fromUtf8(words->next)},
                 QStringLiteral("CUT-57-") + mark});
        }
    }
    return printSheetsPdf(sheets, QSizeF(62, 40), QStringLiteral("cut-labels"));
}

// Picks the document by an exact match on kind and builds it from the query alone, except for the
// event tasks, which come from the server. Each known kind returns from its own branch; an empty
// result means no branch matched, and dadiPrintPdf relies on that.
QByteArray printDocument(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QString kind = request.queryValue(QStringLiteral("kind"));
    const QString layout = request.queryValue(QStringLiteral("layout"));
    // A missing or unknown layout counts as portrait. Cut labels, kanban cards and the 58 mm slip
    // have one fixed size and ignore it.
    const bool landscape = layout == QLatin1String("landscape");
    if (kind == QLatin1String("cut_labels"))
        return cutLabelsPdf(request);
    if (kind == QLatin1String("stock_cards")) {
        // The value is used as one text and not split, so ids=5,6 gives a single card headed
        // "#5,6".
        const QString id = request.queryValue(QStringLiteral("ids"));
        const bool a4 = request.queryValue(QStringLiteral("paper")) == QLatin1String("standard");
        QStringList lines{
            QStringLiteral("Chapa aço SAE 1020 · 3,00 mm"),
            QStringLiteral("Tipo: ") + request.queryValue(QStringLiteral("stock_type")),
            QStringLiteral("Local: Almoxarifado A · Prateleira 4"), QStringLiteral("Saldo: 42 un")};
        if (request.queryValue(QStringLiteral("include_dimensions")) == QLatin1String("1"))
            lines << QStringLiteral("Medidas: 1200 × 3000 mm");
        // Without paper=standard the card is 62 × 90 mm whatever the layout says; the layout
        // matters only on A4.
        const QSizeF size = !a4 ? QSizeF(62, 90) : landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        return printSheetsPdf(
            {{QStringLiteral("Ficha de estoque #") + id, lines, QStringLiteral("STK-") + id}}, size,
            QStringLiteral("stock-") + id);
    }
    if (kind == QLatin1String("receipt_labels")) {
        QStringList parts = request.queryValue(QStringLiteral("part_ids"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        // part_ids may be missing or hold only commas. Falling back to part_id, even an empty one,
        // keeps the list at one entry or more, which the remainder by parts.size() below needs to
        // avoid a division by zero.
        if (parts.isEmpty())
            parts << request.queryValue(QStringLiteral("part_id"));
        const int count = parts.size() >= 2 ? 5 : 1;
        QList<PrintSheet> sheets;
        for (int i = 0; i < count; ++i) {
            // Goes round the given parts until the count is reached: part_ids=7,8 prints labels
            // for 7, 8, 7, 8 and 7. With three or more parts the count is still five, so a sixth
            // part gets no label.
            const QString part = parts.value(i % parts.size());
            sheets.append({QStringLiteral("Recebimento · item ") + part,
                           {QStringLiteral("Pedido PC-2291 · Fornecedor Açotec"),
                            QStringLiteral("Etiqueta %1 de %2").arg(i + 1).arg(count)},
                           QStringLiteral("RCV-") + part});
        }
        return printSheetsPdf(sheets, landscape ? QSizeF(62, 29) : QSizeF(29, 62),
                              QStringLiteral("receipt"));
    }
    if (kind == QLatin1String("kanban")) {
        // The ticket is put into the heading, code and title as received, with no lookup, so the
        // card's other texts are the same for every ticket.
        const QString ticket = request.queryValue(QStringLiteral("ticket_id"));
        return printSheetsPdf(
            {{QStringLiteral("Kanban · OS ") + ticket,
              {QStringLiteral("Corte → Dobra → Solda"), QStringLiteral("Qtd. 12 · Prazo 20/12")},
              QStringLiteral("KB-") + ticket}},
            QSizeF(105, 148), QStringLiteral("kanban-") + ticket);
    }
    if (kind == QLatin1String("finance_monthly")) {
        // Taken as text and not parsed: month=2025-01 gives the code "FIN-2025-01" and the title
        // "finance-2025-01".
        const QString month = request.queryValue(QStringLiteral("month"));
        return printSheetsPdf(
            {{QStringLiteral("Relatório financeiro mensal · ") + month,
              {QStringLiteral("Base: vencimento"), QStringLiteral("Vendas, despesas e resultado"),
               QStringLiteral("Tendências, composição e observações")},
              QStringLiteral("FIN-") + month}},
            landscape ? QSizeF(297, 210) : QSizeF(210, 297), QStringLiteral("finance-") + month);
    }
    if (kind == QLatin1String("host_usage")) {
        return printSheetsPdf(
            {{QStringLiteral("Uso da hospedagem · brisel-01"),
              {QStringLiteral("Situação: atenção"), QStringLiteral("Capacidade e sistemas"),
               QStringLiteral("Serviços hospedados")},
              QStringLiteral("HOST-2025-01-20")}},
            landscape ? QSizeF(297, 210) : QSizeF(210, 297), QStringLiteral("host-usage"));
    }
    // An event's documents: the run sheet, the planner, the load list and the field sheets of
    // one phase (the sheets the event page had the server prepare), in the floor language. The
    // run sheet and the field sheets list the phase's tasks as the events page holds them.
    const struct {
        const char *kind;
        KSampleText heading;
        KSampleText line;
        // Whether the sheet lists the phase's tasks. When false, the server isn't asked for them.
        bool tasks;
    } eventDocuments[] = {
        {"event_runsheet",
         {"", "Roteiro do evento", "イベント進行表", "Event run sheet"},
         {"", "Tarefas por horário, com responsável", "時間順のタスクと担当",
          "Tasks by time, with their owners"},
         true},
        {"event_planner",
         {"", "Planejamento do evento", "イベント計画", "Event planner"},
         {"", "Datas, equipe e pendências por fase", "日程・メンバー・フェーズ別の未完了",
          "Dates, team and open items by phase"},
         false},
        {"event_load",
         {"", "Lista de carga do evento", "イベント積込リスト", "Event load list"},
         {"", "Material, amostras e equipamentos a levar", "持参する資材・サンプル・機材",
          "Material, samples and equipment to bring"},
         false},
        {"event_sheet",
         {"", "Folha de campo do evento", "イベント現場シート", "Event field sheet"},
         {"", "Marcar no local o que foi feito", "現場で完了したものに印を付ける",
          "Tick on site what was done"},
         true},
    };
    const QString printLang = printLangOf(request);
    // The print texts call Japanese "jp" while the server's helpers take KSampleLang::Ja, so the
    // code is translated here. The last case covers "en".
    const KSampleLang lang = printLang == QLatin1String("pt")   ? KSampleLang::Pt
                             : printLang == QLatin1String("jp") ? KSampleLang::Ja
                                                                : KSampleLang::En;
    const auto in = [lang](const KSampleText &text) {
        return kSamplePick(lang, text.pt, text.ja, text.en);
    };
    // The matching row returns its document from inside the loop. When no row matches, the loop
    // runs out and control goes on to the kinds below.
    for (const auto &document : eventDocuments) {
        if (kind != QLatin1String(document.kind))
            continue;
        // Kept as text for the heading and code, and turned into a number only for the task
        // lookup, where a value that isn't a number becomes 0.
        const QString id = request.queryValue(QStringLiteral("id"));
        const QString phase = request.queryValue(QStringLiteral("phase"));
        const QString phaseName = kSampleEventPhaseName(phase, lang);
        QStringList tasks;
        if (document.tasks) {
            for (const KSampleEventTask &task :
                 kSampleEventTasks(server, id.toInt(), phase, lang)) {
                // Done and cancelled have marks of their own; any other status prints as an open
                // box.
                const QString mark = task.status == u"done"        ? QStringLiteral("[x] ")
                                     : task.status == u"cancelled" ? QStringLiteral("[-] ")
                                                                   : QStringLiteral("[ ] ");
                // The time and its two spaces appear only when the task has one, so a task without
                // a time starts right after its mark.
                tasks << mark +
                             (task.when.isEmpty() ? QString() : task.when + QStringLiteral("  ")) +
                             task.title;
            }
        }
        QList<PrintSheet> sheets;
        const QStringList numbers = request.queryValue(QStringLiteral("sheets"))
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Without sheet numbers the loop runs over one empty text, so the document still gets a
        // page. sheets=1,3 gives two pages, numbered 1 and 3 rather than counted from 1.
        for (const QString &number : numbers.isEmpty() ? QStringList{QString()} : numbers) {
            QStringList lines{in({"", "Fase: ", "フェーズ: ", "Phase: "}) + phaseName,
                              in(document.line)};
            // The empty text of the fallback above must not print a "Sheet" line without a number.
            if (!number.isEmpty())
                lines << in({"", "Folha ", "シート ", "Sheet "}) + number;
            // The whole task list goes on every page, since tasks aren't divided among the sheets.
            lines << tasks;
            // The code holds the raw phase value, not its translated name, so it is the same in
            // all languages and on all pages of the document.
            sheets.append({in(document.heading) + QStringLiteral(" #") + id, lines,
                           QStringLiteral("EVT-") + id + QLatin1Char('-') + phase});
        }
        return printSheetsPdf(sheets, landscape ? QSizeF(297, 210) : QSizeF(210, 297),
                              QString::fromLatin1(document.kind) + QLatin1Char('-') + id);
    }
    if (kind == QLatin1String("dx_quote") || kind == QLatin1String("dx_contract")) {
        const QString id = request.queryValue(QStringLiteral("id"));
        // One flag picks the heading, number prefix, second line and code, so the two documents
        // can't mix their texts.
        const bool quote = kind == QLatin1String("dx_quote");
        // The document in the floor language, as the event documents above.
        const QString printLang = printLangOf(request);
        const KSampleLang lang = printLang == QLatin1String("pt")   ? KSampleLang::Pt
                                 : printLang == QLatin1String("jp") ? KSampleLang::Ja
                                                                    : KSampleLang::En;
        // Takes the three texts directly, unlike the helper of the same name in the loop above,
        // which takes a KSampleText.
        const auto in = [lang](const char *pt, const char *ja, const char *en) {
            return kSamplePick(lang, pt, ja, en);
        };
        // For id=12 in English the quote's heading is "Quote ORC-2026-012", while its bar code is
        // "ORC-12". The contract uses "CT-12" in both places.
        return printSheetsPdf(
            {{(quote ? in("Orçamento ", "見積書 ", "Quote ") + QStringLiteral("ORC-2026-0")
                     : in("Contrato ", "契約書 ", "Contract ") + QStringLiteral("CT-")) +
                  id,
              {in("Itens, prazos e condições", "項目・納期・条件", "Items, dates and terms"),
               quote ? in("Validade: 30 dias", "有効期限: 30日", "Valid for 30 days")
                     : in("Assinaturas do contratante e do contratado", "発注者と受注者の署名",
                          "Signatures of the client and the contractor")},
              (quote ? QStringLiteral("ORC-") : QStringLiteral("CT-")) + id}},
            landscape ? QSizeF(297, 210) : QSizeF(210, 297), kind + QLatin1Char('-') + id);
    }
    if (kind == QLatin1String("logistics_58")) {
        const QString id = request.queryValue(QStringLiteral("ids"));
        // Two pages, the slip and the page for the checker's name. Both carry the same code, so
        // either one stands for the same delivery.
        return printSheetsPdf(
            {{QStringLiteral("Romaneio provisório ") + id,
              {QStringLiteral("Cliente: Metalúrgica Horizonte"),
               QStringLiteral("3 volumes · 128 kg"), QStringLiteral("Motorista: Ana Lima")},
              QStringLiteral("DN-") + id},
             {QStringLiteral("Romaneio provisório ") + id + QStringLiteral(" · 2"),
              {QStringLiteral("Conferido por: ____________")},
              QStringLiteral("DN-") + id}},
            QSizeF(58, 120), QStringLiteral("delivery-") + id);
    }
    // The empty array is the sign for an unknown or missing kind.
    return {};
}

// Authorization comes first, so neither texts nor documents are built for a refused request. When
// it fails, the handler returns without sending an answer of its own.
const KSampleRoute dadiPrintPdf(
    "GET", "/api/mobile/v1/print_pdf.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // Tested before kind, so a request with both texts=1 and a kind gets the JSON texts and no
        // PDF.
        if (request.queryValue(QStringLiteral("texts")) == QLatin1String("1")) {
            const QJsonObject body{{"ok", true}, {"texts", printTexts(printLangOf(request))}};
            kSampleJson(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
            return;
        }
        const QByteArray pdf = printDocument(server, request);
        // Known kinds always give some bytes, so an empty result can be read as an unknown kind
        // and answered as JSON instead of an empty PDF.
        if (pdf.isEmpty()) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Tipo de documento desconhecido."})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}}, pdf);
    });

// Built anew on each call, so a caller may change its copy without touching later answers. The ids
// matter elsewhere: the save action looks rows up by id, and dadiPrintJob accepts only id 7, the
// office printer.
QJsonArray printerRegistry()
{
    return {
        QJsonObject{{"id", 3},
                    {"name", "Etiquetas recebimento"},
                    {"place", "Box 2"},
                    {"roll_mm", 62},
                    {"model", "LP-62N"},
                    {"uuid", "urn:uuid:6f1c-lp62"},
                    {"kind", "label"},
                    {"status", "idle"},
                    {"status_text", ""},
                    {"connection", "network"},
                    {"ip", "192.168.0.9"},
                    {"usb_serial", ""},
                    {"host_device", ""}},
        QJsonObject{{"id", 11},
                    {"name", "Corte — LP-62N"},
                    {"place", "Box 2"},
                    {"roll_mm", 62},
                    {"model", "LP-62N"},
                    {"uuid", "abc"},
                    {"kind", "label"},
                    {"status", "idle"},
                    {"status_text", ""},
                    {"connection", "network"},
                    {"ip", "192.168.0.31"},
                    {"usb_serial", ""},
                    {"host_device", ""}},
        QJsonObject{{"id", 12},
                    {"name", "Almox"},
                    {"place", "Almoxarifado"},
                    {"roll_mm", 62},
                    {"model", "QL-820NWB"},
                    {"uuid", ""},
                    {"kind", "label"},
                    {"status", "stopped"},
                    {"status_text", "Tampa aberta"},
                    {"connection", "network"},
                    {"ip", "192.168.0.32"},
                    {"usb_serial", ""},
                    {"host_device", ""}},
        QJsonObject{{"id", 7},
                    {"name", "Escritório"},
                    {"place", "Administração"},
                    {"roll_mm", QJsonValue(QJsonValue::Null)},
                    {"model", "LaserJet M404"},
                    {"uuid", ""},
                    {"kind", "office"},
                    {"status", "idle"},
                    {"status_text", ""},
                    {"connection", "network"},
                    {"ip", "192.168.0.20"},
                    {"usb_serial", ""},
                    {"host_device", ""}},
        QJsonObject{{"id", 9},
                    {"name", ""},
                    {"place", "Corte"},
                    {"roll_mm", 62},
                    {"model", "QL-820NWB"},
                    {"uuid", ""},
                    {"kind", "label"},
                    {"status", "offline"},
                    {"status_text", "Sem papel"},
                    {"connection", "usb"},
                    {"ip", ""},
                    {"usb_serial", "Q8A112233"},
                    {"host_device", "tablet-corte"}},
    };
}

// Reads a URL-encoded form body into a map. When a name occurs twice, the last value wins.
QHash<QString, QString> printFormFields(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    QByteArray body = request.body;
    // Plus signs become spaces before the percent codes are decoded, because QUrlQuery leaves a
    // plus as it is. The order matters: "a+b" gives "a b", while "a%2Bb" keeps its real plus.
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

const KSampleRoute
    dadiPrinters("GET", "/api/mobile/v1/printers.php",
                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                     if (!kSampleAuthorized(server, exchange))
                         return;
                     const QJsonObject body{{"ok", true}, {"printers", printerRegistry()}};
                     kSampleJson(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
                 });

// Nothing is stored here. A save answers with the changed row, but the next listing shows the
// fixed registry again.
const KSampleRoute dadiPrintersPost(
    "POST", "/api/mobile/v1/printers.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> fields = printFormFields(exchange->request());
        const QString action = fields.value(QStringLiteral("action"));
        // Answers with the same list as the GET route; the other fields of the report are not
        // looked at.
        if (action == QLatin1String("report")) {
            const QJsonObject body{{"ok", true}, {"printers", printerRegistry()}};
            kSampleJson(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
            return;
        }
        if (action != QLatin1String("save")) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
            return;
        }
        // A missing id or one that isn't a number becomes 0, which no row has, so the request is
        // treated as a new printer.
        const int id = fields.value(QStringLiteral("id")).toInt();
        QJsonObject printer;
        for (const QJsonValue &row : printerRegistry())
            if (row.toObject().value("id").toInt() == id)
                printer = row.toObject();
        // A new printer starts with only an id, 20 plus the count in the server's state: a count
        // of 2 gives 22. Starting at 20 keeps it clear of the registry's ids, the highest of which
        // is 12.
        if (printer.isEmpty())
            printer =
                QJsonObject{{"id", 20 + server.state()[QStringLiteral("dadi_printers")].toInt()}};
        // With used=1 the row goes back as it was found. Otherwise name, place and roll are all
        // overwritten, so a field left out of the form becomes empty instead of keeping its old
        // value.
        if (fields.value(QStringLiteral("used")) != QLatin1String("1")) {
            printer.insert("name", fields.value(QStringLiteral("name")));
            printer.insert("place", fields.value(QStringLiteral("place")));
            const QString roll = fields.value(QStringLiteral("roll_mm"));
            // An empty roll width becomes JSON null, as in the office printer's row, and not 0.
            // "62" becomes the number 62.
            printer.insert("roll_mm", roll.isEmpty() ? QJsonValue() : QJsonValue(roll.toInt()));
        }
        const QJsonObject body{{"ok", true}, {"printer", printer}};
        kSampleJson(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    });

const KSampleRoute dadiPrintJob(
    "POST", "/api/mobile/v1/print_job.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        // Only a body that can't be read as multipart gets status 400. The refusals further down
        // use status 200 with ok false, so a client has to read the body to learn the outcome.
        if (!parts) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Envie o PDF."})");
            return;
        }
        // Either part may be missing, which gives a null pointer, so both are tested before their
        // value is read.
        const KSamplePart *pdf = kSamplePart(*parts, QStringLiteral("pdf"));
        const KSamplePart *registry = kSamplePart(*parts, QStringLiteral("registry_id"));
        // Looks only at the opening bytes "%PDF-"; the rest of the document is not parsed. This
        // comes before the printer check, so a bad file for an unknown printer is reported as a
        // bad file.
        if (!pdf || !pdf->value.startsWith("%PDF-")) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"PDF inválido."})");
            return;
        }
        // Must match the office printer's id in printerRegistry. A label printer, a missing part
        // or a text that isn't a number ends in the same "offline" answer.
        if (!registry || QString::fromUtf8(registry->value).toInt() != 7) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"offline"})");
            return;
        }
        // The job is only acknowledged; the received PDF is neither kept nor passed on.
        kSampleJson(exchange, 200, R"({"ok":true})");
    });

} // namespace
