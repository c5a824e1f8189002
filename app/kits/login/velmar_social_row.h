#pragma once

#include "kits/login/velmar_login_providers.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

/// What the login screen hands to the social sign-in row on every rebuild: the catalogue it
/// holds, one callback per provider it offers now (empty: not offered) and its busy flag.
struct VelmarSocialRowSettings {
    VelmarLoginProviders providers = VelmarLoginProviders::defaults();
    std::function<void()> onBrisel;
    std::function<void()> onGoogle;
    std::function<void()> onApple;
    std::function<void()> onFacebook;
    bool busy = false;
};

/// One sign-in button of the row: enabled (starts that provider's sign-in) or coming soon
/// (greyed, with a small badge, does nothing). Owned by the row.
class VelmarSocialChip final : public QAbstractButton {
    Q_OBJECT
public:
    VelmarSocialChip(VelmarLoginProvider provider, const QString &label, const QString &tooltip,
                     const QString &soonLabel, QWidget *parent);

    [[nodiscard]] VelmarLoginProvider provider() const { return m_provider; }
    [[nodiscard]] bool comingSoon() const { return !m_soonLabel.isEmpty(); }
    [[nodiscard]] QString soonLabel() const { return m_soonLabel; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;

private:
    [[nodiscard]] QRectF box() const;

    VelmarLoginProvider m_provider;
    QString m_soonLabel;
};

/// The row of sign-in buttons under the login form: a separator ("or continue with") and one
/// chip per provider that the catalogue enables and the host offers, or that it announces as
/// coming soon. Without any chip it takes no space. Holds no state of its own: the host calls
/// `setSettings` whenever its catalogue, callbacks or busy flag change. UI thread.
class VelmarSocialRow final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarSocialRow(VelmarSocialRowSettings settings = {}, QWidget *parent = nullptr);

    void setSettings(VelmarSocialRowSettings settings);
    [[nodiscard]] const VelmarSocialRowSettings &settings() const { return m_settings; }
    [[nodiscard]] QList<VelmarSocialChip *> chips() const { return m_chips; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void layoutChips();
    [[nodiscard]] int separatorHeight() const;

    VelmarSocialRowSettings m_settings;
    QList<VelmarSocialChip *> m_chips;
};

/// The forgot-password text button of the login form; a tap runs the host's recovery flow.
/// Without a callback it is disabled. UI thread.
class VelmarForgotPasswordLink final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarForgotPasswordLink(std::function<void()> onTap,
                                      Qt::Alignment alignment = Qt::AlignLeft,
                                      QWidget *parent = nullptr);

    [[nodiscard]] QAbstractButton *button() const { return m_button; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QAbstractButton *m_button;
};
