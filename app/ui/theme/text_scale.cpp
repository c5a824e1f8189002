/*
 * Keeps the text scale at one of four steps, remembers it in the preferences and turns it into a
 * factor for the theme. Shortcuts and picker chips end in set(), which snaps the request to a
 * step, shows it and then stores it, while attach() and session changes come in through load().
 * Both go through setValue(), which emits valueChanged and hands the factor to KTheme::apply. The
 * picker reads the current value back on each rebuild.
 */
#include "ui/theme/text_scale.h"

#include "core/prefs.h"
#include "core/session.h"
#include "l10n/s.h"
#include "ui/kit/flow_layout.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

// Written on each stored change, and read when the user has no value of their own.
const QString kSharedKey = QStringLiteral("brisel_text_scale");
const QString kUserKeyPrefix = QStringLiteral("brisel_text_scale_u");

double &systemFactorRef()
{
    static double factor = 1.0;
    return factor;
}

KSession *session()
{
    return KSession::hasInstance() ? &KSession::instance() : nullptr;
}

KPrefs *prefs()
{
    return KPrefs::hasInstance() ? &KPrefs::instance() : nullptr;
}

/// The session user's "id", else its "user_id"; without either there is no per-user key.
QString userKey()
{
    if (!session())
        return {};
    const kjson::Object &user = session()->user();
    QString id = kjson::str(kjson::at(user, "id"));
    if (id.isEmpty())
        id = kjson::str(kjson::at(user, "user_id"));
    // An id of 42 gives "brisel_text_scale_u42"; an empty result tells callers to use the shared
    // key alone.
    return id.isEmpty() ? QString() : kUserKeyPrefix + id;
}

} // namespace

// Distances are compared starting from index 1, so 1.075, halfway between 1.0 and 1.15, stays at
// 1.0. NaN and infinities fail every comparison and also give index 1.
int KTextScale::indexOf(double x)
{
    // The steps are decimal fractions; without the margin 0.95 would round towards 0.9.
    constexpr double kMargin = 1e-9;
    int best = 1;
    for (int i = 0; i < int(kSteps.size()); ++i) {
        if (std::abs(kSteps[i] - x) < std::abs(kSteps[best] - x) - kMargin)
            best = i;
    }
    return best;
}

double KTextScale::factor() const
{
    // The limits apply to the product, not to the step: a system factor of 2.0 with step 1.3 gives
    // 2.6, cut to 2.2.
    return std::clamp(systemFactor() * m_value, kMinFactor, kMaxFactor);
}

double KTextScale::systemFactor()
{
    return systemFactorRef();
}

// NaN, infinity, zero and negative values become 1.0. Nothing is re-applied here; the new value
// counts from the next apply().
void KTextScale::setSystemFactor(double factor)
{
    systemFactorRef() = std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

void KTextScale::setValue(double step)
{
    // Exact comparison is enough because callers pass an entry of kSteps or the literal 1.0, which
    // equals one.
    if (step == m_value)
        return;
    m_value = step;
    // Slots can already read the new value(), but the theme keeps its old factor until apply()
    // below. A slot that measures with KTheme::px must therefore listen to the theme notifier too.
    Q_EMIT valueChanged(step);
    apply();
}

void KTextScale::set(double x)
{
    const double step = kSteps[indexOf(x)];
    setValue(step);
    // Showing comes before storing, so without a session or preferences, or in an ephemeral
    // session, the scale still changes but is not remembered.
    if (!session() || session()->ephemeral() || !prefs())
        return;
    try {
        prefs()->setDouble(kSharedKey, step);
        if (const QString key = userKey(); !key.isEmpty())
            prefs()->setDouble(key, step);
    } catch (const std::exception &) {
        // The shown scale stays valid; only the memory of it is lost.
    }
}

void KTextScale::load()
{
    if (session() && session()->ephemeral()) {
        setValue(1.0);
    } else if (prefs()) {
        try {
            // An unset user value falls through to the shared one; a stored value that is not
            // finite gives 1.0 instead. Other numbers snap to a step, so 1.2 loads as 1.15.
            std::optional<double> stored;
            if (const QString key = userKey(); !key.isEmpty())
                stored = prefs()->getDouble(key);
            if (!stored)
                stored = prefs()->getDouble(kSharedKey);
            setValue(kSteps[indexOf(stored && std::isfinite(*stored) ? *stored : 1.0)]);
        } catch (const std::exception &) {
            // A failed read keeps the current step, which is always a valid one.
        }
    }
    Q_EMIT loaded();
}

void KTextScale::bigger()
{
    set(kSteps[std::min(indexOf(m_value) + 1, int(kSteps.size()) - 1)]);
}

void KTextScale::smaller()
{
    set(kSteps[std::max(indexOf(m_value) - 1, 0)]);
}

void KTextScale::apply() const
{
    // Repeated calls are cheap: KTheme::apply returns at once when language and factor are
    // unchanged.
    KTheme::apply(session() ? session()->lang() : S::lang(), factor());
}

void KTextScale::attach()
{
    // The QPointer clears itself when its session is destroyed, so a later session is connected
    // even if it reuses the same address.
    if (session() && m_attachedTo != session()) {
        m_attachedTo = session();
        connect(session(), &KSession::changed, this, [this] {
            load();
            apply(); // the language may have changed without the scale
        });
    }
    // load() reaches the theme only when the step changes; the separate apply() covers a start
    // that stays at 1.0.
    load();
    apply();
}

void KTextScale::installShortcuts(QWidget *window)
{
    const auto bind = [window](std::initializer_list<QKeySequence> keys,
                               void (KTextScale::*act)()) {
        for (const QKeySequence &key : keys) {
            // Install once per window: two shortcuts with the same keys are ambiguous to Qt, which
            // then does not emit activated.
            auto *shortcut = new QShortcut(key, window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, &instance(), act);
        }
    };
    // On Japanese JIS keyboards the plus sign is Shift+;, which the last sequence covers.
    bind({QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Semicolon)},
         &KTextScale::bigger);
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
         &KTextScale::smaller);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))},
         &KTextScale::reset);
}

KTextScalePicker::KTextScalePicker(QString mod, QWidget *parent)
    : QWidget(parent), m_mod(std::move(mod))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *chips = new QWidget(this);
    auto *flow = new KFlowLayout(chips, KTheme::kSpaceS, KTheme::kSpaceS);
    // Runs parallel to kSteps: a new step needs a label key at the same position.
    const QString keys[] = {QStringLiteral("ts_small"), QStringLiteral("ts_default"),
                            QStringLiteral("ts_large"), QStringLiteral("ts_xlarge")};
    for (int i = 0; i < int(KTextScale::kSteps.size()); ++i) {
        auto *chip = new QPushButton(S::t(keys[i]), chips);
        // rebuild() finds the chips again by these names, so both places must build them alike.
        chip->setObjectName(QStringLiteral("ts-chip-%1").arg(i));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("kRole", QStringLiteral("chip"));
        connect(chip, &QPushButton::clicked, this,
                [i] { KTextScale::instance().set(KTextScale::kSteps[i]); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    auto *hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("ts-hint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    KTheme::setRole(hint, KTheme::Type::Caption);
    hint->setProperty("kTone", QStringLiteral("hint"));
    hint->setText(S::f(QStringLiteral("ts_hint"), {{QStringLiteral("mod"), m_mod}}));
    column->addWidget(hint);

    // Both signals are needed: valueChanged arrives before the theme has the new factor, and the
    // notifier fires once KTheme::px measures with it.
    connect(&KTextScale::instance(), &KTextScale::valueChanged, this, &KTextScalePicker::rebuild);
    connect(KTheme::notifier(), &KThemeNotifier::changed, this, &KTextScalePicker::rebuild);
    rebuild();
}

// A label's size multiplies its step by the theme factor: at 1.15 the last chip gets 13 × 1.3 ×
// 1.15 = 19.4, drawn at 19 px.
void KTextScalePicker::rebuild()
{
    const int selected = KTextScale::indexOf(KTextScale::instance().value());
    for (int i = 0; i < int(KTextScale::kSteps.size()); ++i) {
        auto *chip = findChild<QPushButton *>(QStringLiteral("ts-chip-%1").arg(i));
        if (!chip)
            continue;
        chip->setChecked(i == selected);
        // Each label shows the size it stands for.
        chip->setStyleSheet(QStringLiteral("font-size: %1px;")
                                .arg(std::max(1, KTheme::px(13.0 * KTextScale::kSteps[i]))));
    }
}
