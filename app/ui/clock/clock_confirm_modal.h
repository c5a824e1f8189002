#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class KClockLocationButton;

/// What the clock confirmation gives back: the action to post ("in", "out", "interval_out" or
/// the action it was opened with) and the chosen work location's value.
struct ClockConfirmChoice {
    QString action;
    QString location;
    friend bool operator==(const ClockConfirmChoice &, const ClockConfirmChoice &) = default;
};
Q_DECLARE_METATYPE(ClockConfirmChoice)

/// One work location offered by the punch page.
struct ClockLocation {
    QString label;
    QString value;
};

/// The content of the clock confirmation: the server's texts (`dialogs`: "confirm_title",
/// "confirm_in", "confirm_out", "exit_title", "exit_body", "exit_interval", "exit_definitive",
/// "location_title", "location_hint", "cancel", "confirm"; missing keys read as empty), the
/// location rows, the question with the warnings, and either the confirm/cancel pair or, with
/// `intervalChoice`, the break / definitive-exit choice. It lives in an overlay and closes it
/// with a `ClockConfirmChoice`. UI thread.
class ClockConfirmModal final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QHash<QString, QString> dialogs;
        QList<ClockLocation> locations;
        QString action;
        bool intervalChoice = false;
        bool assignedSite = false;
        QStringList warnings;
        QString lang;
    };

    explicit ClockConfirmModal(Params params, QWidget *parent = nullptr);

    /// The value of the selected location.
    [[nodiscard]] const QString &chosen() const { return m_chosen; }
    /// The location chosen first: "EMPRESA" when offered, else the first one, else "EMPRESA".
    [[nodiscard]] static QString initialChoice(const QList<ClockLocation> &locations);
    /// The title and the question for the parameters.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString question() const;

private:
    [[nodiscard]] QString dialog(const char *key) const;
    [[nodiscard]] QWidget *buildBody();
    [[nodiscard]] QWidget *buildActions();
    void choose(const QString &value);
    void finish(const QString &action);

    Params m_params;
    QString m_chosen;
    QList<KClockLocationButton *> m_rows;
};

/// Opens the clock confirmation as a dialog over `context`'s window and completes with the
/// choice, or nothing when the user cancels or closes it. Outside taps and back close it
/// unless `intervalChoice` is set.
QCoro::Task<std::optional<ClockConfirmChoice>>
showClockConfirmModal(QWidget *context, QString action, bool assignedSite,
                      QHash<QString, QString> dialogs, bool intervalChoice, QString lang,
                      QList<ClockLocation> locations, QStringList warnings);
