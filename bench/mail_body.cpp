// The message body view at scale: laying out a 200 KiB fitted newsletter at 720 px in the kit's
// document (its resource hook and style sheet) against a plain QTextDocument laying out the same
// HTML (goal: at most 1.5 times), and a 40-px scroll step's repaint of the body view against the
// same document in a QTextBrowser (goal: at most 1.2 times); and a layout with paint of a body
// holding eight inline photos of about 1 MB against the same body whose photos take a tenth of
// the bytes (goal: at most 1.3 times: each picture is found by its key, whatever its size); and
// the UI thread's CPU time to show a body at the letter bound against laying that body out on
// the UI thread (goal: at most a tenth).
// Run with `make bench`.
#include "bench_support.h"
#include "mail_newsletter.h"

#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_html_fit.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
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

/// A body of eight paragraphs, each with the same photo inline: 1000 × 750 of noise as a JPEG
/// of at most `maxBytes` (1,000,000: about 1 MB, under the view's 1 MiB for one picture; 100,000:
/// a tenth of it).
QString photoBody(qint64 maxBytes)
{
    QImage photo(1000, 750, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = noise.generate() | 0xFF000000u;
    }
    QByteArray jpeg;
    for (int quality = 100; quality > 0; quality -= 5) {
        jpeg.clear();
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        photo.save(&out, "JPEG", quality);
        if (jpeg.size() <= maxBytes)
            break;
    }
    QString html;
    for (int i = 0; i < 8; ++i)
        html +=
            QStringLiteral("<p>Photo %1 of the site visit.</p><img src=\"data:image/jpeg;base64,")
                .arg(i + 1) +
            QString::fromLatin1(jpeg.toBase64()) + QStringLiteral("\" width=\"600\">");
    return html;
}

/// One layout and paint of the body view, its pictures decoded.
void photoSteps(benchmark::State &state, qint64 maxBytes)
{
    auto *view = new velmail::MailBodyView(photoBody(maxBytes), QString());
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(view);
    view->setBodyWidth(720);
    area.resize(736, 900);
    area.show();
    QElapsedTimer waited;
    waited.start();
    while ((view->fittings() == 0 || view->document()->picturesAsked() < 8) &&
           waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The decoded pictures arrive in the workers' time.
    const qint64 asked = waited.elapsed();
    while (waited.elapsed() < asked + 2'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTextDocument *document = view->document();
    for (auto _ : state) {
        document->markContentsDirty(0, document->characterCount());
        benchmark::DoNotOptimize(document->documentLayout()->documentSize());
        area.viewport()->repaint();
    }
}

void BM_BodyPhotosLayout(benchmark::State &state)
{
    photoSteps(state, 1'000'000);
}
BENCHMARK(BM_BodyPhotosLayout)->Unit(benchmark::kMillisecond);

void BM_BodySmallPhotosLayout(benchmark::State &state)
{
    photoSteps(state, 100'000);
}
BENCHMARK(BM_BodySmallPhotosLayout)->Unit(benchmark::kMillisecond);

/// A body past the view's letter bound: 4,000 paragraphs of links, emphasis and quotes.
const QString &longBody()
{
    static const QString html = [] {
        QString out;
        for (int i = 0; i < 4'000; ++i)
            out += QStringLiteral("<p>Line %1: ").arg(i) +
                   QStringLiteral("a word in <b>bold</b> and <a href=\"https://example.com/\">a "
                                  "link</a> ")
                       .repeated(3) +
                   (i % 50 == 0 ? QStringLiteral("<blockquote>quoted</blockquote>") : QString()) +
                   QStringLiteral("</p>");
        return out;
    }();
    return html;
}

/// The old way: the prepared long body parsed and laid out on the calling (UI) thread, as the
/// view did before its documents were laid out in a worker.
void BM_LongBodyLaidOutOnTheUiThread(benchmark::State &state)
{
    const velmail::MailBodyFit fit =
        velmail::prepareMailBody(longBody(), 720, QStringLiteral("cut"));
    for (auto _ : state) {
        velmail::MailBodyDocument document;
        document.setDefaultStyleSheet(
            QStringLiteral("pre { white-space: pre-wrap; } a { color: #1A73E8; } blockquote { "
                           "margin: 0 0 0 17px; }"));
        document.setDocumentMargin(0);
        document.setHtml(velmail::MailBodyView::blockRemote(fit.html));
        document.setTextWidth(720);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    }
}
BENCHMARK(BM_LongBodyLaidOutOnTheUiThread)->Unit(benchmark::kMillisecond);

/// The view as it is: the UI thread's CPU time from a new view to its long body shown (the
/// preparation and the layout run in workers, whose time this thread's clock does not count).
void BM_LongBodyShownByTheView(benchmark::State &state)
{
    for (auto _ : state) {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *view = new velmail::MailBodyView(longBody(), QString());
        area.setWidget(view);
        view->setBodyWidth(720);
        area.resize(736, 900);
        area.show();
        QElapsedTimer waited;
        waited.start();
        while (view->fittings() == 0 && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        area.viewport()->repaint();
        benchmark::DoNotOptimize(view->document()->pageCount());
    }
}
BENCHMARK(BM_LongBodyShownByTheView)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
