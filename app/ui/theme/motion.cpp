/*
 * Scales animation durations by one shared factor and positions widgets part-way through a
 * transition. The factor is read from the environment on first use and replaced by setFactor. One
 * call of place sets one step of a transition; settle ends it and removes the opacity effect that
 * a fade leaves installed.
 */
#include "ui/theme/motion.h"

#include <QByteArray>
#include <QGraphicsOpacityEffect>
#include <QRect>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

double startFactor()
{
    bool ok = false;
    const double v = qEnvironmentVariable("BRISEL_MOTION_FACTOR").toDouble(&ok);
    // Unset, unparsable or non-finite text gives 1; "-2" gives 0.
    return ok && std::isfinite(v) ? std::max(0.0, v) : 1.0;
}

double &current()
{
    static double value = startFactor();
    return value;
}

const char kFadeEffect[] = "kmotion-fade";

QGraphicsOpacityEffect *fadeOf(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    // The object name tells this code's own effect from an opacity effect that the widget was
    // given elsewhere.
    return effect && effect->objectName() == QLatin1String(kFadeEffect) ? effect : nullptr;
}

} // namespace

double KMotion::factor()
{
    return current();
}

void KMotion::setFactor(double factor)
{
    current() = std::isfinite(factor) ? std::max(0.0, factor) : 1.0;
}

int KMotion::ms(int baseMs)
{
    return int(std::lround(std::max(0, baseMs) * current()));
}

void KMotion::place(QWidget *widget, KTransition transition, double shown, const QRect &home)
{
    if (!widget)
        return;
    shown = std::clamp(shown, 0.0, 1.0);
    switch (transition) {
    case KTransition::Slide:
        // With a home 400 wide, shown 0.25 puts the widget 300 pixels to the right of its place.
        widget->setGeometry(home.translated(int(std::lround((1.0 - shown) * home.width())), 0));
        return;
    case KTransition::Fade: {
        widget->setGeometry(home);
        QGraphicsOpacityEffect *effect = fadeOf(widget);
        if (!effect) {
            // A widget's own effect (a shadow) is left alone rather than replaced.
            if (widget->graphicsEffect())
                return;
            effect = new QGraphicsOpacityEffect(widget);
            effect->setObjectName(QLatin1String(kFadeEffect));
            widget->setGraphicsEffect(effect);
        }
        effect->setOpacity(shown);
        return;
    }
    case KTransition::None:
        widget->setGeometry(home);
        return;
    }
}

void KMotion::settle(QWidget *widget, const QRect &home)
{
    if (!widget)
        return;
    widget->setGeometry(home);
    // Passing null deletes the installed effect; one of another origin stays.
    if (fadeOf(widget))
        widget->setGraphicsEffect(nullptr);
}
