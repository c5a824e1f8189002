/*
 * Takes the user from a settings row or a keyboard shortcut to the problem-report form. Both entry
 * points end in `VelmarReportProblem::open`, which takes a time-limited screenshot, then shows the
 * form as a dialog or a sheet and returns its result. The screenshot comes first so that the form
 * isn't in the picture. Widgets can disappear during each wait, so code that needs one afterwards
 * checks a QPointer.
 */
#include "kits/report/report_entry.h"

#include "core/error_hook.h"
#include "kits/report/report_capture.h"
#include "kits/report/report_form.h"
#include "kits/report/report_texts.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Screenshot = std::optional<QByteArray>;

QCoro::Task<Screenshot> captureFullWindow()
{
    return VelmarReportCapture::capture(1280);
}

// Passes the capture's outcome to `done`. An exception becomes "no screenshot", so the report can
// still open without one.
QCoro::Task<void> completeWith(KCompletion<Screenshot> done, VelmarReportOpenOptions::CaptureFn fn)
{
    try {
        done.complete(co_await fn());
    } catch (...) {
        done.complete(std::nullopt);
    }
}

/// The screenshot, or none when the capture fails or takes longer than `limit`.
QCoro::Task<Screenshot> captureWithin(VelmarReportOpenOptions::CaptureFn fn,
                                      std::chrono::milliseconds limit)
{
    KCompletion<Screenshot> done;
    // The timer isn't cancelled when the capture is quicker, so `complete` is then called a second
    // time on the same completion; the code relies on that being harmless.
    QTimer::singleShot(limit, qApp, [done] { done.complete(std::nullopt); });
    // Deliberately not awaited: waiting for the capture here would defeat the limit. The wait
    // below ends with whichever comes first, the picture or the timer.
    completeWith(done, std::move(fn));
    co_return co_await done;
}

/// A settings row that opens the report from its own place in the window.
class SettingsTile final : public QWidget {
public:
    SettingsTile(VelmarReportConfig config, QWidget *parent)
        : QWidget(parent), m_config(std::move(config))
    {
        setObjectName(QStringLiteral("velmar_report_tile"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const QString lang = velmarReportLang(m_config.language);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceM);
        row->setSpacing(KTheme::kSpaceL);
        auto *icon = new QLabel(this);
        icon->setPixmap(
            KIcons::pixmap(QStringLiteral("bug_report"), 24, KTheme::kText, devicePixelRatioF()));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(velmarReportText(QStringLiteral("title"), lang), this);
        title->setTextFormat(Qt::PlainText);
        texts->addWidget(title);
        auto *sub = new QLabel(velmarReportText(QStringLiteral("tile_sub"), lang), this);
        sub->setTextFormat(Qt::PlainText);
        sub->setWordWrap(true);
        KTheme::setRole(sub, KTheme::Type::Caption);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so a press can be called off by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            openFromHere(this, m_config);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space)
            openFromHere(this, m_config);
        else
            QWidget::keyPressEvent(event);
    }

private:
    // Static and with its own copy of the configuration, so it needs no member of the tile after
    // the wait and the tile can be used again. The event handlers don't await the task, so
    // exceptions are reported here.
    static QCoro::Task<void> openFromHere(QWidget *self, VelmarReportConfig config)
    {
        try {
            co_await VelmarReportProblem::open(self, std::move(config));
        } catch (...) {
            KErrorHook::report(QStringLiteral("opening a problem report"),
                               std::current_exception());
        }
    }

    // Fixed when the tile is built; a later change of session or language needs a new tile,
    // whereas the shortcut asks for its configuration at each use.
    VelmarReportConfig m_config;
};

} // namespace

QCoro::Task<std::optional<VelmarReportResult>>
VelmarReportProblem::open(QWidget *context, VelmarReportConfig config, Options options)
{
    // The context may be deleted while the screenshot is taken, in which case no form is opened.
    QPointer<QWidget> guard(context);
    const Screenshot screenshot = co_await captureWithin(
        options.capture ? options.capture : VelmarReportOpenOptions::CaptureFn(captureFullWindow),
        options.captureLimit);
    if (!guard)
        co_return std::nullopt;
    KOverlayHost *host = KOverlayHost::of(guard);
    if (!host)
        co_return std::nullopt;
    // Created only once a host is known, because the form has no parent yet and an earlier return
    // would leave it without an owner.
    auto *form = new VelmarReportForm(
        std::move(config), screenshot,
        options.transport ? options.transport : VelmarReportTransport(velmarHttpTransport));
    KOverlayOptions overlay;
    overlay.objectName = QStringLiteral("velmar_report_overlay");
    // A window exactly as wide as the breakpoint still gets the dialog. The maximum width is set
    // for the dialog only.
    const bool wide = guard->window()->width() >= kDialogBreakpoint;
    std::optional<QVariant> result;
    if (wide) {
        overlay.maxWidth = kDialogMaxWidth;
        result = co_await host->showDialog(form, overlay);
    } else {
        result = co_await host->showSheet(form, overlay);
    }
    // Closing without a value and closing with a value of another type both count as no result.
    if (!result || !result->canConvert<VelmarReportResult>())
        co_return std::nullopt;
    co_return result->value<VelmarReportResult>();
}

QWidget *VelmarReportProblem::settingsTile(VelmarReportConfig config, QWidget *parent)
{
    return new SettingsTile(std::move(config), parent);
}

VelmarReportShortcut::VelmarReportShortcut(ConfigFn config, QWidget *child, QWidget *parent)
    : QWidget(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("velmar_report_shortcut"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    // Ctrl on Linux and Command on macOS are the same binding in Qt.
    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
    // Works wherever the focus is in this window, not just inside the wrapped child.
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] { trigger(); });
}

QCoro::Task<void> VelmarReportShortcut::trigger()
{
    // While a report is open, or its screenshot is still being taken, another press does nothing,
    // so forms don't pile up.
    if (m_open || !m_config)
        co_return;
    // The widget may be destroyed during the wait below, and writing m_open afterwards would then
    // touch freed memory.
    QPointer guard(this);
    m_open = true;
    try {
        // The configuration function is called inside the try block, so an exception from it is
        // reported like one from opening the form.
        co_await VelmarReportProblem::open(this, m_config(), m_options);
    } catch (...) {
        KErrorHook::report(QStringLiteral("opening a problem report"), std::current_exception());
    }
    // Reached after success and after an exception alike, so a failed attempt doesn't block the
    // shortcut for good.
    if (guard)
        m_open = false;
}
