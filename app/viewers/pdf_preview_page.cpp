/*
 * Shows PDF bytes on a page and hands the same bytes on to printing, saving or another
 * application. The constructor tests the leading bytes: what passes is loaded through a buffer
 * into a document that feeds the view, and what fails is dropped, leaving a notice and disabled
 * buttons. The three hand-over coroutines share one busy flag, so one runs at a time, and each
 * checks that the page still exists after its wait. The static openers repeat the byte test before
 * they build a page, so a refused answer opens none.
 */
#include "viewers/pdf_preview_page.h"

#include "core/detach.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/platform_print.h"
#include "viewers/viewer_files.h"
#include "viewers/viewers_type.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *previewAction(const QString &icon, const QString &text, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(KIcons::named(icon, KTheme::kText));
    // The icon name is kept on the button so that setBarColors can draw the icon again in another
    // colour; a button without this property keeps its old icon there.
    button->setProperty("kIconName", icon);
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

// The name is passed through _safeName once, here, and that result serves as the default title,
// the print name and the suggested file name. Without a language, an empty string goes to the
// texts.
KPdfPreviewPage::KPdfPreviewPage(QByteArray pdf, QString name, std::optional<QString> lang,
                                 QWidget *parent)
    : QWidget(parent), m_pdf(std::move(pdf)), m_name(kview::_safeName(name)),
      m_texts(lang.value_or(QString()))
{
    setObjectName(QStringLiteral("pdf-preview"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new KAppBar(m_name, this);
    bar->setObjectName(QStringLiteral("pdf-preview-app-bar"));
    // Takes the first label found inside the bar, before anything else is added to it; title()
    // reads the shown text from this label.
    m_title = bar->findChild<QLabel *>();
    bar->setFixedHeight(KTheme::kAppBarHeight);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("pdf-preview-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    close->setProperty("kIconName", QStringLiteral("close"));
    close->setAutoRaise(true);
    close->setAccessibleName(m_texts.t(QStringLiteral("close")));
    close->setToolTip(m_texts.t(QStringLiteral("close")));
    connect(close, &QToolButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    bar->addLeading(close);
    QToolButton *printButton =
        previewAction(QStringLiteral("print"), m_texts.t(QStringLiteral("print")),
                      QStringLiteral("pdf-preview-print"));
    connect(printButton, &QToolButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing a PDF preview")); });
    QToolButton *save =
        previewAction(QStringLiteral("download"), m_texts.t(QStringLiteral("save_copy")),
                      QStringLiteral("pdf-preview-save"));
    connect(save, &QToolButton::clicked, this,
            [this] { kDetach(saveCopy(), QStringLiteral("saving a PDF copy")); });
    QToolButton *openWithButton =
        previewAction(QStringLiteral("open_in_new"), m_texts.t(QStringLiteral("open_with")),
                      QStringLiteral("pdf-preview-open-with"));
    connect(openWithButton, &QToolButton::clicked, this,
            [this] { kDetach(openWith(), QStringLiteral("opening a PDF elsewhere")); });
    m_actions = {printButton, save, openWithButton};
    bar->addTrailing(printButton);
    bar->addTrailing(save);
    bar->addTrailing(openWithButton);
    column->addWidget(bar);

    m_hint = new KKitLabel(QString(), viewers_type::kPdfPreviewPageHintPx, QFont::Normal,
                           KTheme::kHint, this);
    m_hint->setObjectName(QStringLiteral("pdf-preview-hint"));
    // Plain text keeps markup in a caller's hint from being interpreted; it appears as typed.
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(16, 6, 16, 6);
    m_hint->hide();
    column->addWidget(m_hint);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("pdf-preview-notice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(16, 8, 16, 8);
    m_notice->hide();
    column->addWidget(m_notice);

    m_buffer = new QBuffer(this);
    m_document = new KPdfDocument(this);
    // The status handler is connected before load() is called, so an error reported during the
    // load itself still reaches the notice.
    if (isPdf(m_pdf)) {
        // A document that cannot be read (no PDF module) is said so, as a broken answer is.
        connect(m_document, &KPdfDocument::statusChanged, this, [this](KPdfStatus status) {
            if (status == KPdfStatus::Error)
                say(m_texts.t(QStringLiteral("load_failed")), true);
        });
        // The data must be set before the buffer is opened, because QBuffer refuses setData()
        // while open. The buffer is a child of the page, so it outlives this constructor and the
        // document can go on reading from it.
        m_buffer->setData(m_pdf);
        m_buffer->open(QIODevice::ReadOnly);
        m_document->load(m_buffer);
    } else {
        // An answer that is no PDF (an archive, a calendar, an error page) is neither shown,
        // printed nor saved as one.
        m_pdf.clear();
        // With the bytes cleared, print(), saveCopy() and openWith() also return false when called
        // directly; disabling the buttons alone would stop only clicks.
        for (QToolButton *action : std::as_const(m_actions))
            action->setEnabled(false);
        say(m_texts.t(QStringLiteral("load_failed")), true);
    }
    m_view = m_document->makeView(false);
    m_view->setParent(this);
    m_view->setObjectName(QStringLiteral("pdf-preview-view"));
    column->addWidget(m_view, 1);
}

// Builds the normal page and hides its bar instead of leaving it out, so setTitle() and title()
// still work. The background is left unfilled so that the surrounding widget shows through.
KPdfPreviewPage *KPdfPreviewPage::embedded(QByteArray pdf, QString name, QWidget *parent)
{
    auto *page = new KPdfPreviewPage(std::move(pdf), std::move(name), std::nullopt, parent);
    page->setObjectName(QStringLiteral("pdf-preview-embedded"));
    page->setAutoFillBackground(false);
    if (auto *bar = page->findChild<QWidget *>(QStringLiteral("pdf-preview-app-bar")))
        bar->hide();
    return page;
}

bool KPdfPreviewPage::hasBar() const
{
    const auto *bar = findChild<QWidget *>(QStringLiteral("pdf-preview-app-bar"));
    // isHidden() tells whether the bar itself was hidden, so the answer is right even before the
    // page is on screen, when isVisible() would be false.
    return bar && !bar->isHidden();
}

KPdfPreviewPage::~KPdfPreviewPage()
{
    // The view lets go of the document first. Qt deletes children in the order they were added,
    // and the document was added before the view, which would otherwise still point at it.
    KPdfDocument::setViewDocument(m_view, nullptr);
}

// Checks only the start of the bytes: "%PDF-1.7" passes, while the four bytes "%PDF" or a file
// with a blank before the mark do not. A damaged file with the right start passes and is reported
// later through the document's status.
bool KPdfPreviewPage::isPdf(const QByteArray &bytes)
{
    return bytes.size() >= 5 && bytes.startsWith("%PDF-");
}

void KPdfPreviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At 639 pixels the buttons show icons alone, at 640 the text returns. Tooltips and accessible
    // names keep the text in both cases.
    const Qt::ToolButtonStyle style =
        width() < 640 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    for (QToolButton *action : std::as_const(m_actions))
        action->setToolButtonStyle(style);
}

int KPdfPreviewPage::pageCount() const
{
    return m_document->pageCount();
}

// Gives an empty string while the notice is hidden, and also while the page itself is not on
// screen, since isVisible() depends on the parents too.
QString KPdfPreviewPage::notice() const
{
    return m_notice->isVisible() ? m_notice->text() : QString();
}

// Replaces the previous notice; an empty text hides the line.
void KPdfPreviewPage::say(const QString &text, bool failure)
{
    m_notice->setText(text);
    m_notice->setStyleSheet(
        QStringLiteral("color: %1;").arg((failure ? KTheme::kError : KTheme::kText).name()));
    m_notice->setVisible(!text.isEmpty());
}

QCoro::Task<bool> KPdfPreviewPage::print()
{
    // A refused answer is no document to hand on.
    if (m_busy || m_pdf.isEmpty())
        co_return false;
    // The page can be closed while the coroutine waits. The guarded pointer turns null then, and
    // no member may be touched after that.
    QPointer<KPdfPreviewPage> self(this);
    m_busy = true;
    bool printed = false;
    bool failed = false;
    try {
        printed = co_await DadiPlatformPrint::print(this, m_pdf, m_name);
    } catch (...) {
        // The failure is only noted here and reported after the page check. A plain false from
        // printing shows no notice; only an exception does.
        failed = true;
    }
    if (!self)
        co_return printed;
    m_busy = false;
    if (failed)
        say(m_texts.t(QStringLiteral("load_failed")), true);
    co_return printed;
}

QCoro::Task<bool> KPdfPreviewPage::saveCopy()
{
    // A refused answer is no document to hand on.
    if (m_busy || m_pdf.isEmpty())
        co_return false;
    QPointer<KPdfPreviewPage> self(this);
    m_busy = true;
    bool saved = false;
    bool failed = false;
    try {
        // A copy of the function is held for the whole wait, so that setSaveFile() can replace the
        // shared one meanwhile without destroying the one running.
        const KFileViewerScreen::SaveFile op = KFileViewerScreen::saveFile();
        saved = co_await op(m_name, m_pdf, this);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return saved;
    m_busy = false;
    // There are three outcomes: an exception reports failure, true confirms the save, and false, a
    // cancelled dialog, leaves the notice as it was.
    if (failed)
        say(m_texts.t(QStringLiteral("save_failed")), true);
    else if (saved)
        say(m_texts.t(QStringLiteral("saved")), false);
    co_return saved;
}

// Writes the bytes to a temporary file and passes its path to the system's opener. The writing has
// no suspension point, so the busy flag is needed only from the wait onwards.
QCoro::Task<bool> KPdfPreviewPage::openWith()
{
    // A refused answer is no document to hand on.
    if (m_busy || m_pdf.isEmpty())
        co_return false;
    QPointer<KPdfPreviewPage> self(this);
    if (!m_dir) {
        // Made on first use and kept for later calls. The page owns the directory, and
        // QTemporaryDir removes it with its contents when the page is destroyed.
        m_dir = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("brisel-preview-XXXXXX")));
    }
    const QString path =
        m_dir->isValid() ? m_dir->filePath(kview::_openableName(m_name)) : QString();
    QFile file(path);
    // The empty path is tested first, so no open is tried when the directory could not be made. A
    // second call truncates and rewrites the same file, and a short write counts as failure.
    if (path.isEmpty() ||
        !file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(m_pdf) != m_pdf.size()) {
        say(m_texts.t(QStringLiteral("save_failed")), true);
        co_return false;
    }
    // Closing flushes buffered bytes to the file before another application reads it.
    file.close();
    m_busy = true;
    bool opened = false;
    try {
        const KFileViewerScreen::OpenExternal op = KFileViewerScreen::openExternal();
        opened = co_await op(path);
    } catch (...) {
        opened = false;
    }
    if (!self)
        co_return opened;
    m_busy = false;
    if (!opened)
        say(m_texts.t(QStringLiteral("no_app")), true);
    co_return opened;
}

// Changes only the shown text; an empty title brings back the file name. Saving and printing keep
// using m_name.
void KPdfPreviewPage::setTitle(const QString &title)
{
    if (auto *bar = findChild<KAppBar *>(QStringLiteral("pdf-preview-app-bar")))
        bar->setTitle(title.isEmpty() ? m_name : title);
}

QString KPdfPreviewPage::title() const
{
    return m_title ? m_title->text() : m_name;
}

void KPdfPreviewPage::setHint(const QString &hint)
{
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

QString KPdfPreviewPage::hint() const
{
    return m_hint->text();
}

// The style sheet colours the bar and its text, but not icons already drawn, so those are made
// again from their stored names. HexArgb keeps the transparency of both colours.
void KPdfPreviewPage::setBarColors(const QColor &ground, const QColor &ink)
{
    auto *bar = findChild<KAppBar *>(QStringLiteral("pdf-preview-app-bar"));
    if (!bar)
        return;
    bar->setStyleSheet(QStringLiteral("#pdf-preview-app-bar { background-color: %1; }"
                                      " #pdf-preview-app-bar QLabel, #pdf-preview-app-bar"
                                      " QToolButton { color: %2; }")
                           .arg(ground.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        const QString icon = button->property("kIconName").toString();
        if (!icon.isEmpty())
            button->setIcon(KIcons::named(icon, ink));
    }
}

QCoro::Task<void> KPdfPreviewPage::open(QWidget *from, QByteArray pdf, QString name, QString title,
                                        QColor barGround, QColor barInk)
{
    // The check needs the bytes, so it runs before they are moved into the page. On a null host
    // the coroutine ends at once.
    KOverlayHost *host = refusedOrHost(from, pdf);
    if (!host)
        co_return;
    auto *page = new KPdfPreviewPage(std::move(pdf), std::move(name));
    page->setTitle(title);
    page->setBarColors(barGround, barInk);
    KOverlayOptions options;
    options.objectName = QStringLiteral("pdf-preview-overlay");
    options.surface = KTheme::kSurface;
    const std::optional<QVariant> closed = co_await host->showFullWindow(page, options);
    Q_UNUSED(closed);
}

QCoro::Task<void> KPdfPreviewPage::open(QWidget *from, QByteArray pdf, QString name, QString title,
                                        QString hint)
{
    KOverlayHost *host = refusedOrHost(from, pdf);
    if (!host)
        co_return;
    auto *page = new KPdfPreviewPage(std::move(pdf), std::move(name));
    page->setTitle(title);
    page->setHint(hint);
    KOverlayOptions options;
    options.objectName = QStringLiteral("pdf-preview-overlay");
    options.surface = KTheme::kSurface;
    const std::optional<QVariant> closed = co_await host->showFullWindow(page, options);
    Q_UNUSED(closed);
}

// Returns null in two cases: without a host nothing is said, as there is nowhere to show it; with
// a host but bytes that are no PDF, a failure message appears over the calling widget.
KOverlayHost *KPdfPreviewPage::refusedOrHost(QWidget *from, const QByteArray &pdf)
{
    KOverlayHost *host = KOverlayHost::of(from);
    // Nowhere to show it (the window went, or never had overlays): nothing to preview.
    if (!host)
        return nullptr;
    if (!isPdf(pdf)) {
        KSnackBar::show(from, ViewerStrings(QString()).t(QStringLiteral("load_failed")),
                        KSnackTone::Failure);
        return nullptr;
    }
    return host;
}
