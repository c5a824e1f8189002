#pragma once

// The face of the sign-in kit: the language catalogue and picker, the sign-in providers the
// server offers, their texts, the proof-key pair of a social sign-in and the row of social
// buttons. Nothing else of this folder is seen outside it.

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <boost/json/value.hpp>
#include <chrono>
#include <functional>
#include <optional>

/// One interface language as the language kit names it: the code exactly as the caller gave
/// it, the language's own name, a short label for compact buttons and the key of its drawn
/// flag ("" when it has none). Immutable value.
struct VelmarLanguage {
    QString code;
    QString nativeName;
    QString shortLabel;
    QString flag;

    friend bool operator==(const VelmarLanguage &, const VelmarLanguage &) = default;
};

/// The catalogue entry for a code in either spelling ("jp", "ja", "pt-BR" …). A code the
/// catalogue does not know is named by itself, upper-cased, with no flag. Never fails.
[[nodiscard]] VelmarLanguage velmarLanguage(const QString &code);
/// `velmarLanguage` of each code, in the same order.
[[nodiscard]] QList<VelmarLanguage> velmarLanguages(const QStringList &codes);
/// The supported interface language (ISO spelling: "ja", "pt", "en", "fil", "zh", "vi", "es")
/// for a device language tag; "en" when none matches.
[[nodiscard]] QString velmarDeviceLanguage(const QString &tag);

/// The sign-in providers the login screen can offer, in display order. The name of each value
/// is its key in the server's answer and in the login texts.
enum class VelmarLoginProvider { brisel, google, apple, facebook };

inline constexpr std::array kVelmarLoginProviders{
    VelmarLoginProvider::brisel, VelmarLoginProvider::google, VelmarLoginProvider::apple,
    VelmarLoginProvider::facebook};

/// "brisel", "google", "apple", "facebook".
[[nodiscard]] QString velmarProviderName(VelmarLoginProvider provider);
/// "VelmarLoginProvider.<name>".
[[nodiscard]] QString toString(VelmarLoginProvider provider);

/// Whether a provider can be used now, and whether it is announced as coming soon.
struct VelmarProviderState {
    bool enabled = false;
    bool soon = false;

    friend bool operator==(const VelmarProviderState &, const VelmarProviderState &) = default;
};

/// The sign-in provider catalogue that the server decides. `load` reads it from the core
/// host's public endpoint through the shared transport (no credentials), keeps a successful
/// answer for 300 s and answers the built-in defaults whenever the server cannot be asked.
/// Immutable value; `load` runs on the UI thread.
class VelmarLoginProviders final {
public:
    /// Monotonic time source of the cache (tests move it forward).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    VelmarLoginProviders() = default;

    /// The catalogue of the server, from the cache while it is younger than 300 s. Never
    /// throws: every failure completes with `defaults()`, which is not cached.
    static QCoro::Task<VelmarLoginProviders> load();
    /// A catalogue from a decoded answer; `defaults()` when its `providers` is no object.
    [[nodiscard]] static VelmarLoginProviders fromJson(const boost::json::value &answer);
    /// The offline catalogue: the company account and Google (not on "ios") enabled, Apple
    /// and Facebook coming soon.
    [[nodiscard]] static VelmarLoginProviders
    defaults(const QString &platform = QStringLiteral("web"));

    /// A provider's state; a provider the catalogue does not name is neither enabled nor soon.
    [[nodiscard]] VelmarProviderState operator[](VelmarLoginProvider provider) const;
    void set(VelmarLoginProvider provider, VelmarProviderState state);

    friend bool operator==(const VelmarLoginProviders &, const VelmarLoginProviders &) = default;

    /// Replaces the cache's clock (nullptr: the steady clock) and empties the cache.
    static void setClockForTests(Clock clock);

private:
    std::array<VelmarProviderState, 4> m_states{};
};

class QWidget;

/// The login kit's texts for one language (Portuguese, Japanese, English or Tagalog; every
/// other language reads English): provider names and button titles, separator and badge,
/// forgot-password link and the outcomes of a social sign-in. Immutable; the four tables are
/// process-wide constants.
class VelmarLoginTexts final {
public:
    /// The texts for the language of the widget's locale; English without a widget.
    [[nodiscard]] static const VelmarLoginTexts &of(const QWidget *view);
    /// "pt", "ja"/"jp", "fil"/"tl" (any case) pick their tables; every other code, "pt-br"
    /// included, gives English.
    [[nodiscard]] static const VelmarLoginTexts &forLanguage(const QString &code);

    /// The text under a key of the table ("" for an unknown key).
    [[nodiscard]] QString text(const QString &key) const { return m_texts.value(key); }
    [[nodiscard]] QString label(VelmarLoginProvider provider) const;
    [[nodiscard]] QString title(VelmarLoginProvider provider) const;
    /// The separator text above the sign-in buttons.
    [[nodiscard]] QString orLabel() const { return text(QStringLiteral("or")); }
    [[nodiscard]] QString soon() const { return text(QStringLiteral("soon")); }
    [[nodiscard]] QString soonTitle() const { return text(QStringLiteral("soon_title")); }
    [[nodiscard]] QString forgot() const { return text(QStringLiteral("forgot")); }
    /// The message for a sign-in outcome code; the generic failure for unknown codes.
    [[nodiscard]] QString error(const QString &code) const;

    [[nodiscard]] const QHash<QString, QString> &texts() const { return m_texts; }

private:
    explicit VelmarLoginTexts(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
    static const VelmarLoginTexts &table(const QString &language);

    QHash<QString, QString> m_texts;
};

/// The proof-key pair of one social sign-in attempt: a verifier (22 base64url characters from
/// 16 random bytes) and a state (16 characters from 12 bytes), both from the system's secure
/// random source. The challenge and the state go to the program's own server when the sign-in
/// starts, the verifier with the exchange at its end. Never stored. Immutable value.
class VelmarPkce final {
public:
    VelmarPkce(QString verifier, QString state);

    /// A new pair.
    [[nodiscard]] static VelmarPkce create();

    [[nodiscard]] const QString &verifier() const { return m_verifier; }
    [[nodiscard]] const QString &state() const { return m_state; }
    /// The S256 challenge of the verifier: base64url of its SHA-256, without "=" (43 chars).
    [[nodiscard]] QString challenge() const;

private:
    QString m_verifier;
    QString m_state;
};

/// What a language picker or list shows: the current code, the codes offered in order, the
/// callback of a pick, and display names that replace the catalogue's own.
struct VelmarLangPickerSettings {
    QString value;
    QStringList codes;
    std::function<void(const QString &code)> onChanged;
    bool compact = false;
    QString label;
    QHash<QString, QString> names{};
    int flagSize = 22;
    std::optional<QColor> color{}; ///< foreground; the palette's text colour when absent
};

/// One entry of the picker's menu or of the language list: flag, name and, for the current
/// language, a check mark. Owned by its menu or list.
class VelmarLangItem final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Menu, List };
    VelmarLangItem(Kind kind, const VelmarLanguage &language, const QString &name, bool selected,
                   int flagSize, QWidget *parent);

    [[nodiscard]] const VelmarLanguage &language() const { return m_language; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QRectF surface() const;

    Kind m_kind;
    VelmarLanguage m_language;
    bool m_selected;
};

/// The picker's drop-down menu: a popup anchored under the button, one item per offered
/// language. Esc, Alt+Left and the mouse back button close it. Owned by the picker.
class VelmarLangMenu final : public QFrame {
    Q_OBJECT
public:
    explicit VelmarLangMenu(QWidget *parent);
    [[nodiscard]] QList<VelmarLangItem *> items() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

/// A compact (short label) or full-size button showing the current language's flag and name;
/// pressing it opens a menu of the offered languages with the current one checked and focused.
/// Picking another language calls `onChanged` with the code as offered; it stores nothing.
/// UI thread.
class VelmarLangPicker final : public QAbstractButton {
    Q_OBJECT
public:
    explicit VelmarLangPicker(VelmarLangPickerSettings settings, QWidget *parent = nullptr);
    ~VelmarLangPicker() override;

    void setSettings(VelmarLangPickerSettings settings);
    [[nodiscard]] const VelmarLangPickerSettings &settings() const { return m_settings; }
    /// `label` + ": " + the current language's name.
    [[nodiscard]] QString caption() const;
    /// The text on the button: short label when compact, else the name.
    [[nodiscard]] QString buttonText() const;
    /// The text the button paints at its current width: `buttonText`, elided only when the
    /// button is narrower than its size hint.
    [[nodiscard]] QString shownText() const;
    /// The open menu, or nullptr.
    [[nodiscard]] VelmarLangMenu *menu() const { return m_menu; }
    void openMenu();
    void closeMenu();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// Where the button's parts go at a width (its size hint's for a negative width); the one
    /// computation behind the size hint and the painting.
    struct Geometry {
        QFont font;
        int pad = 0, textLeft = 0, textWidth = 0, textRoom = 0, hintWidth = 0, height = 0;
    };
    [[nodiscard]] Geometry geometry(int width) const;
    [[nodiscard]] QString nameOf(const VelmarLanguage &language) const;
    void refresh();

    VelmarLangPickerSettings m_settings;
    QPointer<VelmarLangMenu> m_menu;
};

/// A plain vertical list of languages for settings pages and dialogs; a tap calls `onChanged`,
/// also for the current language. Keeps no state. UI thread.
class VelmarLangList final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarLangList(VelmarLangPickerSettings settings, QWidget *parent = nullptr);

    void setSettings(VelmarLangPickerSettings settings);
    [[nodiscard]] QList<VelmarLangItem *> items() const;

private:
    void rebuild();
    VelmarLangPickerSettings m_settings;
};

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
class VelmarSocialButton final : public QAbstractButton {
    Q_OBJECT
public:
    VelmarSocialButton(VelmarLoginProvider provider, const QString &label, const QString &tooltip,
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
/// button per provider that the catalogue enables and the host offers, or that it announces as
/// coming soon. Without any button it takes no space. Holds no state of its own: the host calls
/// `setSettings` whenever its catalogue, callbacks or busy flag change. UI thread.
class VelmarSocialRow final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarSocialRow(VelmarSocialRowSettings settings = {}, QWidget *parent = nullptr);

    void setSettings(VelmarSocialRowSettings settings);
    [[nodiscard]] const VelmarSocialRowSettings &settings() const { return m_settings; }
    [[nodiscard]] QList<VelmarSocialButton *> buttons() const { return m_buttons; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void layoutButtons();
    [[nodiscard]] int separatorHeight() const;

    VelmarSocialRowSettings m_settings;
    QList<VelmarSocialButton *> m_buttons;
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
