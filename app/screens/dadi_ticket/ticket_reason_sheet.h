#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/ticket_page.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

/// The reason asked before a step is paused or a problem reported: the title, one chip per
/// reason (a second tap on the picked one clears it), a field for another reason, for a
/// problem the lost-time chips ("None" first), and "Confirm" across the width. Shown in a
/// bottom sheet with a drag handle; "Confirm" closes it with the notes (possibly empty) as a
/// QString, never refusing. Plain text throughout. Owned by its overlay; UI thread.
class DadiReasonSheet final : public QWidget {
    Q_OBJECT
public:
    DadiReasonSheet(DadiS texts, QString title, QStringList reasons,
                    QList<DadiTicketDuration> durations, QWidget *parent = nullptr);

    /// The notes: the picked reason, else the other reason without surrounding blanks; with a
    /// lost time, then (after a blank when there is a text) "⏱ <label> (<minutes>min)".
    [[nodiscard]] static QString notes(const std::optional<QString> &reason, const QString &other,
                                       const std::optional<DadiTicketDuration> &lostTime);

    [[nodiscard]] QString result() const;
    [[nodiscard]] const std::optional<QString> &pickedReason() const { return m_reason; }
    [[nodiscard]] std::optional<int> pickedLostTime() const { return m_lostTime; }
    [[nodiscard]] QLineEdit *otherField() const { return m_other; }
    [[nodiscard]] QPushButton *confirmButton() const { return m_confirm; }

    /// Taps on the chips, as a person does.
    void tapReason(int index);
    void tapLostTime(std::optional<int> index);

private:
    void refreshChips();

    DadiS m_texts;
    QStringList m_reasons;
    QList<DadiTicketDuration> m_durations;
    std::optional<QString> m_reason;
    std::optional<int> m_lostTime;
    QList<QPushButton *> m_reasonChips;
    QList<QPushButton *> m_lostChips; ///< "None" first
    QLineEdit *m_other = nullptr;
    QPushButton *m_confirm = nullptr;
};
