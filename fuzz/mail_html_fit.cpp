// A mail body: parsed as an HTML5 fragment, its style sheets written into its elements at two
// widths under the work budget, and written back out; the output parses again. Then the whole
// fitting of the body.
#include "kits/mail/mail_html_fit.h"
#include "kits/mail/html_dom.h"
#include "kits/mail/html_select.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const double width : {390.0, 800.0}) {
        std::unique_ptr<velmail::html::Node> root = velmail::html::parseFragment(text);
        velmail::html::WorkBudget budget{200'000};
        try {
            velmail::MailHtmlFit::inlineCss(*root, width, &budget);
        } catch (const velmail::BadMediaQuery &) {
        } catch (const velmail::html::BudgetExceeded &) {
        }
        const QString out = velmail::html::serialize(*root);
        (void)velmail::html::serialize(*velmail::html::parseFragment(out));
    }
    // The whole fitting, which guards itself: it never throws and its output parses.
    (void)velmail::html::parseFragment(velmail::MailHtmlFit::relayout(text, 390));
    (void)velmail::html::nestingDepth(text);
    // The selector engine on the text itself, as a selector.
    try {
        (void)velmail::html::select(
            *velmail::html::parseFragment(QStringLiteral("<p class=a>x</p>")), text.left(200));
    } catch (const velmail::html::SelectorError &) {
    }
    return 0;
}
