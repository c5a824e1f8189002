#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

/// The drive's question for a folder name or a new name: an in-window dialog titled `title`
/// with one text field ("drive-name-field", labelled `fieldLabel`, holding `initial`, focused at
/// once), a text button with `cancelLabel` ("drive-name-cancel") and a filled button with the
/// title ("drive-name-ok"). Confirming, also by Enter in the field, trims the text; an empty
/// result keeps the dialog open. Owned by its overlay; UI thread.
class DriveNameDialog final : public QWidget {
    Q_OBJECT
public:
    DriveNameDialog(const QString &title, const QString &fieldLabel, const QString &initial,
                    const QString &cancelLabel, QWidget *parent = nullptr);

    /// Asks over `from`'s window; completes with the trimmed name, or none when cancelled,
    /// dismissed (Esc, the scrim) or the window went away. Never a nested event loop.
    static QCoro::Task<std::optional<QString>> ask(QWidget *from, QString title, QString fieldLabel,
                                                   QString initial, QString cancelLabel);

    [[nodiscard]] QLineEdit *field() const { return m_field; }

private:
    void confirm();

    QLineEdit *m_field;
    QPushButton *m_ok;
};
