#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <QHash>

#include <functional>

/// Callbacks a screen is given besides its values ("retry" …), keyed by name.
using KScreenActions = QHash<QString, std::function<void()>>;

/// Makes the program's screens by class name, so that the route tables can name screens that
/// their own areas build (or have not built yet). Each area adds a factory for each of its
/// screens in its `registerArea` (`KAreaRegistry::addScreen`); a class without one gets a
/// placeholder page that lists the values it was given (with a warning in the log unless the
/// class is on the registry's list of screens not built yet). Values are keyed by their role
/// ("id", "kind", "overlayKey" …): texts, integers, flags and maps. Reads the live composition
/// root's `KAreaRegistry`; without one every class is a placeholder. UI thread.
class KScreenRegistry final {
public:
    using Factory =
        std::function<QWidget *(const kjson::Object &values, const KScreenActions &actions)>;
    /// A factory that makes its screen inside `parent` (null: a screen without one). A screen
    /// built inside the parent it is shown in styles each of its widgets once; one built apart
    /// is styled again, widget by widget, when it is put there.
    using PlacedFactory = std::function<QWidget *(const kjson::Object &values,
                                                  const KScreenActions &actions, QWidget *parent)>;
    using Recorder = std::function<QWidget *(const QString &className, const kjson::Object &values,
                                             const KScreenActions &actions)>;

    KScreenRegistry() = delete;

    [[nodiscard]] static bool has(const QString &className);
    /// A new screen of the class, never null: the registered factory's, else a placeholder.
    /// Made inside `parent` when its factory makes screens in place (and the placeholder), else
    /// without a parent; the caller puts it where it goes either way.
    [[nodiscard]] static QWidget *make(const QString &className, const kjson::Object &values = {},
                                       const KScreenActions &actions = {},
                                       QWidget *parent = nullptr);
    /// Lets every `make` go to `recorder` first (tests, QA runs); an empty function removes it.
    static void setRecorder(Recorder recorder);
};

/// The stand-in page of a screen that is not built yet: the class name as its title and one
/// "name = value" line per value, all as plain text, and a button per action (its objectName is
/// the action's name). Its objectName is the class name.
class KPlaceholderPage final : public QWidget {
    Q_OBJECT
public:
    KPlaceholderPage(const QString &className, kjson::Object values,
                     const KScreenActions &actions = {}, QWidget *parent = nullptr);

    [[nodiscard]] const QString &className() const { return m_className; }
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    /// The text form of one value ("" when absent).
    [[nodiscard]] QString value(std::string_view name) const;

private:
    QString m_className;
    kjson::Object m_values;
};

/// A page with a title bar above a screen (the calendar, the time clock and the profile open
/// so). The title is plain text; objectName of the title label is "page-title".
class KTitledPage final : public QWidget {
    Q_OBJECT
public:
    KTitledPage(const QString &title, QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
};
