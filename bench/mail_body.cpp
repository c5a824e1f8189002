// The message body view at scale: laying out a 200 KiB fitted newsletter at 720 px in the kit's
// document (its resource hook and style sheet) against a plain QTextDocument laying out the same
// HTML (goal: at most 1.5 times), and a 40-px scroll step's repaint of the body view against the
// same document in a QTextBrowser (goal: at most 1.2 times). Run with `make bench`.
#include "bench_support.h"
#include "mail_newsletter.h"

#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_html_fit.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>

namespace {

using bench_mail::newsletter;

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
