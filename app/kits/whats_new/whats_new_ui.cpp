/*
 * Turns a start-up decision into what the user sees: present() either awaits show() for the notes
 * dialog or, without a dialog, raises a notice and marks the version seen. show() and
 * openHistory() build a view, pass it through whatsNewThemed() for button sizes and fade-in, and
 * await its end. Exceptions caught in these coroutines go to KErrorHook. What is used after a
 * co_await is held in a QPointer, since it may be destroyed while the coroutine is suspended.
 */
#include "kits/whats_new/whats_new_ui.h"

#include "core/error_hook.h"
#include "kits/whats_new/notes_dialog.h"
#include "kits/whats_new/whats_new.h"
#include "kits/whats_new/whats_new_log.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"

#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>

namespace VelmarWhatsNewUi {

// Keeps the order of first occurrence: texts with ja, en and then en, pt give ja, en, pt.
QStringList languagesOf(const QList<WhatsNewRelease> &releases)
{
    QStringList langs;
    for (const WhatsNewRelease &release : releases) {
        for (const WhatsNewItem &item : release.items) {
            for (const QString &lang : item.text.languages()) {
                if (!langs.contains(lang))
                    langs.append(lang);
            }
        }
    }
    return langs;
}

QCoro::Task<bool> present(VelmarWhatsNew *whatsNew, QWidget *context, WhatsNewDecision decision)
{
    QPointer<VelmarWhatsNew> controller(whatsNew);
    QPointer<QWidget> guard(context);
    try {
        qCDebug(lcWhatsNew).noquote() << "velmar_whats_new: " + whatsNew->app() + " " +
                                             decision.version + " → " + decision.kind;
        if (decision.kind == u"show") {
            // Leaves before markSeen(), because nothing was shown.
            if (!guard || !guard->isVisible())
                co_return false;
            co_await show(whatsNew, context, decision.releases);
            if (controller)
                controller->markSeen();
            co_return true;
        }
        // Without releases there is no version to name, so no notice is raised, but the version is
        // still marked seen below.
        if (decision.kind == u"opted_out" && !decision.releases.isEmpty())
            whatsNew->raiseNotice(decision.releases.first().version);
        if (decision.kind != u"same")
            whatsNew->markSeen();
    } catch (...) {
        KErrorHook::report(QStringLiteral("showing what's new"), std::current_exception());
    }
    co_return false;
}

QCoro::Task<void> show(VelmarWhatsNew *whatsNew, QWidget *context, QList<WhatsNewRelease> releases)
{
    QPointer<VelmarWhatsNew> controller(whatsNew);
    try {
        if (releases.isEmpty() || !context)
            co_return;
        const QString lang = whatsNew->resolveLanguage(languagesOf(releases));
        QWidget *window = context->window();
        auto *dialog = new WhatsNewDialog(*whatsNew, releases, lang, window->size());
        whatsNewThemed(dialog);
        KOverlayOptions options;
        options.barrierDismissible = false;
        options.backDismissible = false;
        options.maxWidth = dialog->metrics().maxWidth;
        options.objectName = QStringLiteral("velmar_whats_new_dialog_overlay");
        // An empty result counts like an unticked box. The controller may have been destroyed
        // while the dialog was open.
        const std::optional<QVariant> result =
            co_await KOverlayHost::of(window)->showDialog(dialog, options);
        // Closing with the box unticked never clears an earlier opt-out.
        if (controller && result && result->toBool())
            controller->setOptedOut(true);
    } catch (...) {
        KErrorHook::report(QStringLiteral("showing what's new"), std::current_exception());
    }
}

QCoro::Task<void> openHistory(VelmarWhatsNew *whatsNew, QWidget *context)
{
    try {
        KNavigator *navigator = KNavigator::of(context);
        // Checked before the screen is created, so none is left without an owner.
        if (!navigator || !whatsNew)
            co_return;
        auto *screen = new VelmarWhatsNewScreen(whatsNew);
        whatsNewThemed(screen);
        co_await navigator->push(screen);
    } catch (...) {
        KErrorHook::report(QStringLiteral("opening what's new"), std::current_exception());
    }
}

} // namespace VelmarWhatsNewUi

namespace {

/// Fades the kit's surface in the first time it shows. The effect is taken off again at the
/// end: a lasting opacity effect would render the whole surface off-screen on every repaint.
class SurfaceFade final : public QObject {
public:
    // A child of the surface, so it never outlives it; it deletes itself earlier once the fade has
    // ended or was skipped.
    explicit SurfaceFade(QWidget *surface) : QObject(surface), m_surface(surface)
    {
        surface->installEventFilter(this);
    }

protected:
    // Takes itself off at the first Show, so hiding and showing again does not repeat the fade.
    // Returning false lets the surface handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_surface && event->type() == QEvent::Show) {
            m_surface->removeEventFilter(this);
            start();
        }
        return false;
    }

private:
    void start()
    {
        const int duration = KMotion::ms(KTheme::kDurationMedium);
        // An effect that is already set is left alone, as setGraphicsEffect() would delete it.
        if (duration <= 0 || m_surface->graphicsEffect()) {
            deleteLater();
            return;
        }
        auto *effect = new QGraphicsOpacityEffect(m_surface);
        effect->setOpacity(0.0);
        m_surface->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", this);
        fade->setDuration(duration);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade, &QPropertyAnimation::finished, this, [this, effect] {
            // Removes the effect only if it is still the one installed here; setting null also
            // deletes it.
            if (m_surface && m_surface->graphicsEffect() == effect)
                m_surface->setGraphicsEffect(nullptr);
            deleteLater();
        });
        fade->start();
    }

    QPointer<QWidget> m_surface;
};

} // namespace

void whatsNewButtonSizes(QWidget *widget)
{
    // Appends, so rules the widget already has are kept.
    widget->setStyleSheet(widget->styleSheet() +
                          QStringLiteral("QPushButton { min-width: 64px; min-height: 44px; }"));
}

void whatsNewThemed(QWidget *widget)
{
    whatsNewButtonSizes(widget);
    new SurfaceFade(widget);
}
