// The message body view at scale: laying out a 200 KiB fitted newsletter at 720 px in the kit's
// document (its resource hook and style sheet) against a plain QTextDocument laying out the same
// HTML (goal: at most 1.5 times), and a 40-px scroll step's repaint of the body view against the
// same document in a QTextBrowser (goal: at most 1.2 times). Run with `make bench`.
#include "bench_support.h"

#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_html_fit.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>

namespace {

/// A story's paragraphs: about 4 KiB of text with links and emphasis.
QString story(int block)
{
    QString text;
    for (int i = 0; i < 9; ++i)
        text += QStringLiteral("<p class=\"c%1\">Lorem ipsum dolor sit amet, <a "
                               "href=\"https://example.com/%2/%3\">consectetur</a> adipiscing "
                               "elit, sed do <b>eiusmod tempor</b> incididunt ut labore et dolore "
                               "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation "
                               "ullamco laboris nisi ut aliquip ex ea commodo consequat.</p>")
                    .arg((block + i) % 50)
                    .arg(block)
                    .arg(i);
    return text;
}

QString newsletter()
{
    QString sheet;
    for (int i = 0; i < 50; ++i)
        sheet += QStringLiteral(".c%1 td.x{color:#%2;padding:%3px}\n")
                     .arg(i)
                     .arg(0x102030 + i * 7, 6, 16, QLatin1Char('0'))
                     .arg(i % 9);
    sheet += QStringLiteral("body{margin:0;background:#f4f4f4} p{font-size:15px;line-height:1.5}"
                            " a{color:#007bff} h2{font-size:20px} .pre{display:none}"
                            " @media (max-width:600px){.col{width:100%!important}"
                            " p{font-size:14px} h2{font-size:18px}}"
                            " @media print{p{color:black}}"
                            " table.data td{border:1px solid #ddd} .btn{background:#0a6}");
    QString body = QStringLiteral("<html><head><title>News</title><meta charset=utf-8><style>") +
                   sheet + QStringLiteral("</style></head><body><span class=pre>Preheader</span>");
    int block = 0;
    while (body.size() < 200 * 1024) {
        body += QStringLiteral("<table width=600 align=center class=c%1 cellpadding=0><tr><td>"
                               "<table width=\"100%\"><tr><td class=col><h2>Story %2</h2>"
                               "%3"
                               "</td></tr><tr><td height=16></td></tr><tr><td class=x>"
                               "<img src=\"https://example.com/i%2.png\" alt=\"Picture %2\" "
                               "width=560></td></tr></table></td></tr>"
                               "<tr><td><img src=spacer.gif width=1 height=12></td></tr></table>")
                    .arg(block % 50)
                    .arg(block)
                    .arg(story(block));
        if (block % 8 == 0)
            body += QStringLiteral("<table class=data><tr><th>Item</th><th>Qty</th><th>Price</th>"
                                   "</tr><tr bgcolor=#eee><td>Bolt M6</td><td>40</td><td>12,00</td>"
                                   "<td>480,00</td></tr></table>");
        ++block;
    }
    return body + QStringLiteral("</body></html>");
}

/// The newsletter as the view shows it at 720 px: fitted, cleaned, remote pictures held back.
const QString &fittedNewsletter()
{
    static const QString html = velmail::MailBodyView::blockRemote(
        velmail::sanitizeMailHtml(velmail::MailHtmlFit::relayout(newsletter(), 720)));
    return html;
}

void BM_BodyDocumentLayout(benchmark::State &state)
{
    const QString &html = fittedNewsletter();
    for (auto _ : state) {
        velmail::MailBodyDocument document;
        document.setDefaultStyleSheet(
            QStringLiteral("pre { white-space: pre-wrap; } a { color: #1A73E8; } "
                           "blockquote { margin: 0 0 0 2px; padding-left: 12px; }"));
        document.setHtml(html);
        document.setTextWidth(720);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}
BENCHMARK(BM_BodyDocumentLayout)->Unit(benchmark::kMillisecond);

void BM_PlainDocumentLayout(benchmark::State &state)
{
    const QString &html = fittedNewsletter();
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        document.setTextWidth(720);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}
BENCHMARK(BM_PlainDocumentLayout)->Unit(benchmark::kMillisecond);

void scrollSteps(benchmark::State &state, QAbstractScrollArea &area)
{
    area.resize(736, 900);
    area.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = area.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + 40;
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        area.viewport()->repaint();
    }
}

void BM_BodyViewScrollStep(benchmark::State &state)
{
    auto *view = new velmail::MailBodyView(newsletter(), QString());
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(view);
    view->setBodyWidth(720);
    area.resize(736, 900);
    area.show();
    QElapsedTimer waited;
    waited.start();
    while (view->fittings() == 0 && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    scrollSteps(state, area);
}
BENCHMARK(BM_BodyViewScrollStep)->Unit(benchmark::kMillisecond);

void BM_TextBrowserScrollStep(benchmark::State &state)
{
    QTextBrowser browser;
    browser.setHtml(fittedNewsletter());
    scrollSteps(state, browser);
}
BENCHMARK(BM_TextBrowserScrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
