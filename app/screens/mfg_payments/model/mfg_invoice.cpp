#include "screens/mfg_payments/model/mfg_invoice.h"

MfgInvoice MfgInvoice::fromJson(const kjson::Object &invoice)
{
    MfgInvoice out;
    out.label = kjson::str(invoice, "label");
    out.state = kjson::str(invoice, "state");
    out.tone = kjson::str(invoice, "tone");
    out.tip = kjson::str(invoice, "tip");
    out.viewLabel = kjson::str(invoice, "view_label");
    out.pdf = kjson::flag(invoice, "pdf");
    return out;
}
