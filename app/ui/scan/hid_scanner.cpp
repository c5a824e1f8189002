/*
 * Watches the application's key presses, separates reader bursts from typing and sends each burst
 * to one place. Keys go from eventFilter to handleKey, which feeds the burst detector and
 * remembers in m_captured where the burst began. The detector calls back into handleBurst, which
 * normalises the text and gives it to the probe if one is set, or else through deliver to the
 * active target. Targets register themselves and are held weakly. Their order in the list matters
 * for ties.
 */
#include "ui/scan/hid_scanner.h"

#include "core/error_hook.h"
#include "core/scan_normalize.h"
#include "ui/modules/module_loader.h"
#include "ui/scan/hid_scan_feedback.h"
#include "ui/scan/hid_scan_target.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

Q_LOGGING_CATEGORY(lcScan, "brisel.scan")

namespace {

bool isModifierKey(int key)
{
    // These keys come between the characters of a burst, such as Shift before a capital letter,
    // and must not break it.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The editable text control that holds `widget`, or null: a writable line edit or text edit,
// a spin box or an editable combo box, the widget itself or one of its ancestors.
QWidget *editableAround(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // A read-only control does not end the search; the walk goes on to its ancestors, up
            // to and including the window.
            if (!line->isReadOnly())
                return w;
        } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
            if (!text->isReadOnly())
                return w;
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            if (!plain->isReadOnly())
                return w;
        } else if (qobject_cast<QAbstractSpinBox *>(w)) {
            return w;
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                return w;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

HidScanner::HidScanner(QObject *parent) : QObject(parent)
{
    m_clock.start();
}

HidScanner::~HidScanner() = default;

void HidScanner::install()
{
    // Without an application object the flag stays false, so a later call can still install the
    // filter.
    if (m_installed || !QCoreApplication::instance())
        return;
    m_installed = true;
    QCoreApplication::instance()->installEventFilter(this);
}

ScanBurstDetector &HidScanner::detector()
{
    // Made on first use, together with its timer and callbacks, so a program that gets no key
    // press does not build it.
    if (!m_det) {
        m_det = std::make_unique<ScanBurstDetector>(ScanTable::shared());
        m_silence = new QTimer(this);
        m_silence->setSingleShot(true);
        connect(m_silence, &QTimer::timeout, this, [this] {
            m_det->silenceEnded();
            // m_captured belongs to the burst being collected and is dropped as soon as the
            // detector holds nothing, so the next burst records its own field.
            if (m_det->isEmpty() && m_captured)
                m_captured.reset();
        });
        m_det->setSilenceTimer([this](int ms) {
            // A negative time cancels the silence timer; any other value restarts it from now.
            if (ms < 0)
                m_silence->stop();
            else
                m_silence->start(ms);
        });
        m_det->setBurstHandler([this](const QString &raw, const QString &suffix, int count,
                                      double ms) { handleBurst(raw, suffix, count, ms); });
    }
    return *m_det;
}

void HidScanner::registerTarget(HidScanTarget *target)
{
    install();
    // Numbers rise and targets are appended, so the list runs from oldest to newest. activeTarget
    // and focusField both rely on that order.
    target->m_order = ++m_nextOrder;
    m_targets.append(target);
    Q_EMIT changed();
}

void HidScanner::unregisterTarget(HidScanTarget *target)
{
    m_targets.removeIf([target](const QPointer<HidScanTarget> &t) { return !t || t == target; });
    // A burst under way goes on without its target, so handleBurst will not touch the field of a
    // screen that is going away.
    if (m_captured && m_captured->target == target)
        m_captured->target = nullptr;
    Q_EMIT changed();
}

QList<HidScanTarget *> HidScanner::targets() const
{
    QList<HidScanTarget *> out;
    for (const QPointer<HidScanTarget> &t : m_targets) {
        if (t)
            out.append(t);
    }
    return out;
}

HidScanTarget *HidScanner::activeTarget() const
{
    HidScanTarget *best = nullptr;
    for (const QPointer<HidScanTarget> &t : m_targets) {
        if (!t || !t->isShown() || !t->acceptsNow())
            continue;
        // Registration order: a later target wins a tie.
        if (!best || t->priority() >= best->priority())
            best = t;
    }
    return best;
}

QString HidScanner::activeLabel() const
{
    const HidScanTarget *active = activeTarget();
    return active ? active->label() : QString();
}

void HidScanner::setProbe(Probe probe)
{
    m_probe = std::move(probe);
    Q_EMIT changed();
}

void HidScanner::clearProbe()
{
    m_probe = nullptr;
    Q_EMIT changed();
}

void HidScanner::flash()
{
    ++m_flashCount;
    Q_EMIT flashed(m_flashCount);
}

double HidScanner::now(const QKeyEvent &event) const
{
    // The event's own time stamp is preferred because it does not grow when the program is slow to
    // process keys. The fallback clock is converted from nanoseconds to milliseconds.
    if (event.timestamp() > 0)
        return double(event.timestamp());
    return double(m_clock.nsecsElapsed()) / 1e6;
}

HidScanner::Field HidScanner::focusField() const
{
    // The probe comes before any focus test, so while it is set even keys typed into a text field
    // are collected.
    if (m_probe)
        return {FieldKind::Probe, nullptr};
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->window() || !focus->isVisible())
        return {};
    QWidget *editable = editableAround(focus);
    if (!editable)
        return {};
    // Goes from the newest target back. A field owned by a visible target is a Scan field; any
    // other editable control is Text, where handleKey collects nothing.
    for (qsizetype i = m_targets.size() - 1; i >= 0; --i) {
        HidScanTarget *t = m_targets[i];
        if (t && t->isShown() && t->field() && t->field() == editable)
            return {FieldKind::Scan, t};
    }
    return {FieldKind::Text, nullptr};
}

bool HidScanner::eventFilter(QObject *watched, QEvent *event)
{
    // At its window each key is seen once and before the focused widget.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        return handleKey(*static_cast<QKeyEvent *>(event));
    return false;
}

bool HidScanner::handleKey(const QKeyEvent &event)
{
    // Readers send separate presses, so the repeats of a key held down are left out.
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    ScanBurstDetector &det = detector();
    const double time = now(event);
    const int key = event.key();

    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        const QString name = key == Qt::Key_Tab ? QStringLiteral("tab") : QStringLiteral("enter");
        // The field noted at the burst's first character is preferred, since the focus may have
        // moved since then.
        const Field field = m_captured ? *m_captured : focusField();
        // With the default endings, Enter in the target's own field is passed on to it, while Tab
        // is not.
        const bool passToField = field.kind == FieldKind::Scan && field.target &&
                                 field.target->fieldSuffixes().contains(name);
        const bool consumed = det.suffix(name, passToField, time);
        if (det.isEmpty())
            m_captured.reset();
        // True stops the key here, so the focused widget does not see it.
        return consumed;
    }
    if (isModifierKey(key))
        return false;

    const QString text = event.text();
    // Accepts a single character from the space upwards, or a surrogate pair, which is one
    // character stored in two units. Control characters and longer input method text are left out.
    const bool oneCodePoint =
        !text.isEmpty() && text.front().unicode() >= 0x20 &&
        (text.size() == 1 ||
         (text.size() == 2 && text.front().isHighSurrogate() && text.back().isLowSurrogate()));
    const bool chorded =
        event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (oneCodePoint && !chorded) {
        const Field field = focusField();
        if (field.kind != FieldKind::Text) {
            // Field and leniency are settled by the first character and hold for the whole burst.
            // Lenient applies only when no editable control has the focus and some target would
            // take the scan.
            if (det.isEmpty()) {
                m_captured = field;
                det.setLenient(field.kind == FieldKind::None && activeTarget() != nullptr);
            }
            det.addChar(text, time);
            // The character still reaches the focused widget, because at this point nobody knows
            // whether it belongs to a burst. This is why handleBurst has to clean the target's own
            // field afterwards.
            return false;
        }
    }
    // Everything else ends the collection: typing in an ordinary text field, shortcuts, arrows and
    // function keys.
    det.reset();
    m_captured.reset();
    return false;
}

void HidScanner::handleBurst(const QString &raw, const QString &suffix, int count, double msPerChar)
{
    // Taken out and cleared before any handler runs, so keys arriving in the meantime start a
    // capture of their own.
    const Field field = m_captured.value_or(Field{});
    m_captured.reset();

    ScanRead read = scanNormalize(raw);
    read.suffix = suffix;
    read.msPerChar = msPerChar;
    // The log gets the length, ending and layout, but not the scanned text.
    qCInfo(lcScan).noquote() << "[scan] burst of" << count << "characters, ending" << suffix
                             << "layout"
                             << (read.layout.isEmpty() ? QStringLiteral("-") : read.layout);
    if (m_probe) {
        const Probe probe = m_probe; // the probe may close the dialog
        probe(read);
        return;
    }
    if (field.kind == FieldKind::Scan && field.target && field.target->field()) {
        QLineEdit *own = field.target->field();
        const QString now = own->text();
        // Removes the burst from the end of the field: "AB12" with the burst "12" becomes "AB". If
        // the field does not end with the burst, it is emptied.
        own->setText(now.endsWith(raw) ? now.left(now.size() - raw.size()) : QString());
        stripLateTail(own, raw);
    }
    // Codes that configure the reader are remembered as the last read but reach no target.
    if (scanIsReaderConfigCode(read.text)) {
        m_lastRead = read;
        Q_EMIT changed();
        return;
    }
    deliver(read);
}

bool HidScanner::deliver(const ScanRead &read)
{
    HidScanTarget *active = activeTarget();
    // Recorded before the target is tested, so a scan that nobody takes still shows as the last
    // one, with an empty label.
    m_lastRead = read;
    m_lastLabel = active ? active->label() : QString();
    Q_EMIT changed();
    if (!active)
        return false;
    active->flash();
    if (active->feedback())
        HidScanFeedback::received(active->screen());
    // Runs last, after the flash and the notice, because the handler may close the screen.
    active->handle(read);
    return true;
}

void HidScanner::playCue(bool alert)
{
    // A reference to the member, so the cue made below is kept and reused. When the media module
    // is missing nothing is stored, and the next scan tries again.
    std::unique_ptr<KSoundCuePort> &cue = alert ? m_alert : m_click;
    if (!cue) {
        KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
        if (!media)
            return; // no media module: the scan goes on without its sound
        cue = media->soundCue(this,
                              QUrl(alert ? QStringLiteral("qrc:/sounds/alert.wav")
                                         : QStringLiteral("qrc:/sounds/click.wav")),
                              0.6F);
    }
    cue->play(); // no audio device: nothing happens
}

void HidScanner::stripLateTail(QLineEdit *field, const QString &raw)
{
    if (!field)
        return;
    // Key events still in the queue can reach the field after the burst was handled, so the field
    // is checked once more after 250 ms. The text is replaced only if scanLateTailCut returns a
    // cut version, and the check is dropped if the field is destroyed first.
    QTimer::singleShot(250, field, [field, raw] {
        if (const std::optional<QString> cut = scanLateTailCut(field->text(), raw))
            field->setText(*cut);
    });
}
