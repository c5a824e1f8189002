/*
 * A small panel that appears on `wake` and fades away when its timer runs out. `configure` fills
 * in the language, tooltip and callbacks and may be called again; `wake` and the timer both go
 * through `setShown`, where `m_shown` holds the state being headed for, not what is visible
 * mid-fade.
 */
#include "screens/tv_hosts/tv_board_chrome.h"

#include "core/timers.h"
#include "kits/login/login.h"
#include "screens/tv_hosts/tv_hosts_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/radii.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

DadiTvBoardChrome::DadiTvBoardChrome(QWidget *parent)
    : QFrame(parent), m_back(new QToolButton(this)), m_picker(new VelmarLangPicker({}, this)),
      m_wakeTimer(KTimers::make(this))
{
    setObjectName(QStringLiteral("tv-chrome"));
    m_back->setObjectName(QStringLiteral("tv-back"));
    m_back->setIcon(KIcons::named(QStringLiteral("arrow_back"), tv_hosts_style::kChromeText));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                         "border-radius: " KCSS_RADIUS_SMALL "; padding: 6px; }")
                              .arg(tv_hosts_style::kChromeButton.name(QColor::HexArgb)));
    m_picker->setObjectName(QStringLiteral("tv-lang"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 10, 6);
    row->setSpacing(4);
    row->addWidget(m_back);
    row->addWidget(m_picker);
    m_wakeTimer->setSingleShot(true);
    m_wakeTimer->setInterval(kAwake);
    connect(m_wakeTimer, &KTimer::timeout, this, [this] { setShown(false); });
    // Matches the initial `m_shown` of false, so the first `wake` takes the showing path.
    hide();
}

DadiTvBoardChrome::~DadiTvBoardChrome()
{
    m_wakeTimer->stop();
}

void DadiTvBoardChrome::configure(const QString &lang, const QString &backTip,
                                  std::function<void()> back,
                                  std::function<void(const QString &code)> pick)
{
    m_back->setToolTip(backTip.toHtmlEscaped());
    // Drops the connection of an earlier `configure`; without this, a second call would make one
    // click run both the old and the new callback.
    m_back->disconnect(this);
    connect(m_back, &QToolButton::clicked, this, [back = std::move(back)] {
        if (back)
            back();
    });
    VelmarLangPickerSettings settings;
    settings.value = lang;
    settings.codes = {QStringLiteral("jp"), QStringLiteral("pt"), QStringLiteral("en"),
                      QStringLiteral("tl")};
    settings.label = QStringLiteral("言語 / Language");
    settings.compact = true;
    settings.flagSize = 22;
    settings.color = tv_hosts_style::kChromeText;
    settings.onChanged = std::move(pick);
    m_picker->setSettings(std::move(settings));
    // New settings can change the picker's size, so the panel is fitted to its contents again.
    adjustSize();
}

void DadiTvBoardChrome::wake()
{
    // The countdown starts afresh on each call: woken at 0 s and again at 3 s, the panel starts to
    // hide at 7 s.
    m_wakeTimer->stop();
    if (!m_shown)
        setShown(true);
    m_wakeTimer->start();
}

void DadiTvBoardChrome::setShown(bool shown)
{
    // Set before anything else because the fade's end handler reads it to decide on visibility.
    m_shown = shown;
    // Clicks pass through from the start of the fade-out, while the panel can still be seen.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // An animation stopped midway doesn't emit `finished`, so the old fade can't hide a panel that
    // has just been woken. It deletes itself on stopping, which clears the `QPointer`.
    if (m_fade)
        m_fade->stop();
    const QRect home = geometry();
    if (shown) {
        show();
        raise();
    }
    // With motion off there is no animation to finish, so the final place and visibility are
    // applied at once.
    if (!KMotion::enabled()) {
        KMotion::settle(this, home);
        setVisible(shown);
        return;
    }
    auto *fade = new QVariantAnimation(this);
    m_fade = fade;
    fade->setDuration(KMotion::ms(250));
    fade->setStartValue(shown ? 0.0 : 1.0);
    fade->setEndValue(shown ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this, home](const QVariant &value) {
        KMotion::place(this, KTransition::Fade, value.toDouble(), home);
    });
    // Hiding waits until here, since a widget hidden at the start would show no fade-out.
    connect(fade, &QVariantAnimation::finished, this, [this, home] {
        KMotion::settle(this, home);
        setVisible(m_shown);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DadiTvBoardChrome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kFillBox(painter, rect(), tv_hosts_style::kChromePanel, 12);
}
