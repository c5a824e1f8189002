/*
 * Shows a short message at the bottom of a window, with at most one visible bar per window. `show`
 * picks the colour and `open` hides the bar before it, then builds and raises the new one as a
 * direct child of the window, which is how `current` finds it again. The bar closes on its timer
 * or after its action button, and closing deletes it. `place` computes the geometry by hand and
 * runs again when the window is resized or an action is added.
 */
#include "ui/runtime/snack_bar.h"

#include "ui/kit/painted_box.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMaxWidth = 560;

QColor toneColor(KSnackTone tone)
{
    switch (tone) {
    case KSnackTone::Success:
        return KTheme::kSuccess;
    case KSnackTone::Failure:
        return KTheme::kError;
    case KSnackTone::Teal:
        return KTone::kTeal700;
    // Neutral leaves the switch for the standard colour below.
    case KSnackTone::Neutral:
        break;
    }
    return KTheme::kSnackBar;
}

} // namespace

KSnackBar::KSnackBar(QWidget *window, const QString &text, KSnackTone tone,
                     const QColor &background, int durationMs)
    : QWidget(window), m_tone(tone), m_background(background)
{
    setObjectName(QStringLiteral("snack-bar"));
    // With this attribute the timer and the action need only call `close` to delete the bar.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kInputPadding, KTheme::kSpaceL,
                               KTheme::kInputPadding);
    m_label = new QLabel(this);
    // Markup in a message appears as typed instead of being rendered.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(text);
    if (tone == KSnackTone::Teal) {
        QFont font = m_label->font();
        font.setWeight(QFont::Bold);
        m_label->setFont(font);
    }
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, KTheme::kOnPrimary);
    m_label->setPalette(palette);
    layout->addWidget(m_label);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    // A negative duration counts as 0, which closes the bar on the next pass of the event loop.
    m_timer->start(std::max(0, durationMs));
    // The bar is in no layout of the window, so it has to watch for resizes itself.
    window->installEventFilter(this);
    place();
}

KSnackBar *KSnackBar::show(QWidget *anyInWindow, const QString &text, KSnackTone tone,
                           int durationMs)
{
    return open(anyInWindow, text, tone, toneColor(tone), durationMs);
}

KSnackBar *KSnackBar::show(QWidget *anyInWindow, const QString &text, const QColor &background,
                           int durationMs)
{
    return open(anyInWindow, text, KSnackTone::Neutral, background, durationMs);
}

KSnackBar *KSnackBar::open(QWidget *anyInWindow, const QString &text, KSnackTone tone,
                           const QColor &background, int durationMs)
{
    if (!anyInWindow)
        return nullptr;
    QWidget *window = anyInWindow->window();
    // Comes before the new bar exists, since `current` would otherwise have two to choose from.
    hide(window);
    auto *bar = new KSnackBar(window, text, tone, background, durationMs);
    // Qualified because the static `show` overloads hide the inherited one.
    bar->QWidget::show();
    bar->raise();
    return bar;
}

KSnackBar *KSnackBar::setAction(const QString &label, std::function<void()> onPress,
                                const QString &viewKey, const QColor &textColor)
{
    // A later call replaces the handler, label and colour on the same button; the button is made
    // and connected once.
    m_onAction = std::move(onPress);
    if (!m_action) {
        m_action = new QPushButton(this);
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setFocusPolicy(Qt::TabFocus);
        QFont font = m_action->font();
        font.setWeight(QFont::DemiBold);
        m_action->setFont(font);
        layout()->addWidget(m_action);
        connect(m_action, &QPushButton::clicked, this, [this] {
            // Once only: the bar closes (and is deleted) right after.
            const std::function<void()> run = std::exchange(m_onAction, {});
            m_action->setEnabled(false);
            // The action may destroy the bar, for instance along with its window, so `close` is
            // called only if it still exists.
            QPointer guard(this);
            if (run)
                run();
            if (guard)
                close();
        });
    }
    m_action->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                       " padding: 0 4px; }")
            .arg((textColor.isValid() ? textColor : KTheme::kOnPrimary).name()));
    m_action->setObjectName(viewKey);
    // A single ampersand would mark a shortcut letter: "A & B" is stored as "A && B" and shows as
    // "A & B".
    m_action->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_action->setEnabled(true);
    // The button takes width from the label, whose text may now wrap onto more lines and need a
    // taller bar.
    place();
    return this;
}

void KSnackBar::hide(QWidget *anyInWindow)
{
    if (KSnackBar *bar = current(anyInWindow)) {
        // Hidden at once so that `current` passes over it, while deletion waits for the event
        // loop; `close` is not used, so the deletion is asked for here.
        bar->QWidget::hide();
        bar->deleteLater();
    }
}

KSnackBar *KSnackBar::current(const QWidget *anyInWindow)
{
    if (!anyInWindow)
        return nullptr;
    const auto bars =
        anyInWindow->window()->findChildren<KSnackBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (KSnackBar *bar : bars) {
        // A replaced bar stays a child until it is deleted, so hidden ones are skipped.
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

QString KSnackBar::text() const
{
    return m_label->text();
}

void KSnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kFillBox(painter, rect(), m_background, KTheme::kRadiusControl);
}

bool KSnackBar::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; the window still handles its own resize.
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void KSnackBar::place()
{
    const QWidget *window = parentWidget();
    // Where the margins leave room, a window 1000 wide gets a bar of 560 starting at x = 220; a
    // narrower one gets its width less both margins, never below 0.
    const int width = std::max(0, std::min(kMaxWidth, window->width() - 2 * KTheme::kSpaceL));
    // The wrapped label makes the height depend on the width; a result that is not positive means
    // no such height is known, and the size hint serves instead.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - KTheme::kSpaceL, width,
                height);
}
