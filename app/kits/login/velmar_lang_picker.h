#pragma once

#include "kits/login/velmar_languages.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

/// What a language picker or list shows: the current code, the codes offered in order, the
/// callback of a pick, and display names that replace the catalogue's own.
struct VelmarLangPickerSettings {
    QString value;
    QStringList codes;
    std::function<void(const QString &code)> onChanged;
    bool compact = false;
    QString label;
    QHash<QString, QString> names;
    int flagSize = 22;
    std::optional<QColor> color; ///< foreground; the palette's text colour when absent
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
