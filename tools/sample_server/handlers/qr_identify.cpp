// Identification of scanned QR codes: the multipart field "code" decides the answer. Codes
// holding "nope" are identified as a kind no screen opens; codes
// that name a ticket, a staff badge, a stock material or a goods receipt are recognised by a
// word in them ("receipt-po" names order PO-1001, which the receiving page looks up); anything else
// is refused as the server does for a code the user may not see.
#include "multipart.h"
#include "sample_server.h"

namespace {

const KSampleRoute kQrIdentify(
    "POST", "/api/mobile/v1/qr_identify.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString code = kSampleFormField(exchange->request(), QStringLiteral("code"));
        if (code.contains(QStringLiteral("nope")))
            kSampleJson(exchange, 200, R"({"type":"nope"})");
        else if (code.contains(QStringLiteral("ticket")))
            kSampleJson(exchange, 200, R"({"type":"ticket","ticket_id":"42"})");
        else if (code.contains(QStringLiteral("badge")))
            kSampleJson(exchange, 200, R"({"type":"badge"})");
        else if (code.contains(QStringLiteral("stock")))
            kSampleJson(exchange, 200, R"({"type":"stock","code":"MAT-0007"})");
        else if (code.contains(QStringLiteral("receipt-po")))
            kSampleJson(exchange, 200, R"({"type":"receipt","code":"PO-1001"})");
        else if (code.contains(QStringLiteral("receipt")))
            kSampleJson(exchange, 200,
                        R"({"type":"receipt","code":"/purchase_receipt_detail.php?ticket_id=42"})");
        else
            kSampleJson(exchange, 403, R"({"message":"Sem permissão"})");
    });

} // namespace
