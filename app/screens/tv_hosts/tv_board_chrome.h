#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class KTimer;
class QToolButton;
class QVariantAnimation;
class VelmarLangPicker;

/// The TV board screen's chrome: a small dark panel with the back button and the language
/// picker ("jp", "pt", "en", "tl"). `wake` shows it and hides it again 4 s later; it fades
/// in and out, and while hidden it lets pointer input through to the board. Owned by its
/// screen; UI thread.
class DadiTvBoardChrome final : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAwake{4000};

    explicit DadiTvBoardChrome(QWidget *parent);
    ~DadiTvBoardChrome() override;

    /// Sets the language shown, the back tooltip and the callbacks.
    void configure(const QString &lang, const QString &backTip, std::function<void()> back,
                   std::function<void(const QString &code)> pick);
    /// Shows the chrome (when hidden) and restarts the 4-second timer that hides it.
    void wake();
    [[nodiscard]] bool isShown() const { return m_shown; }

    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] VelmarLangPicker *picker() const { return m_picker; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setShown(bool shown);

    QToolButton *m_back;
    VelmarLangPicker *m_picker;
    KTimer *m_wakeTimer;
    QPointer<QVariantAnimation> m_fade;
    bool m_shown = false;
};
