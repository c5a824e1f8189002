// A mail body as the body view prepares it: fitted, cleaned, marked and cut at the view's
// bounds at two widths, its output parsed again; the cleaner alone, and the checks for remote
// pictures on the raw text.
#include "kits/mail/html_dom.h"
#include "kits/mail/mail_body_view.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const double width : {390.0, 800.0}) {
        const velmail::MailBodyFit fit =
            velmail::prepareMailBody(text, width, QStringLiteral("cut"));
        (void)velmail::html::parseFragment(fit.html);
        (void)velmail::MailBodyView::blockRemote(fit.html);
    }
    (void)velmail::sanitizeMailHtml(text);
    (void)velmail::MailBodyView::hasRemote(text);
    (void)velmail::MailBodyView::blockRemote(text);
    return 0;
}
