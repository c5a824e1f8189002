#pragma once

#include "core/json.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/model/edit_record_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class KKitLabel;
class QComboBox;
class QPushButton;

/// The full edit form of one attendance record, described by the server: one input per field
/// of the record answer (choices, times, dates, texts, numbers; nameless and file fields are
/// left out), saved back whole with the answer's hidden members. A refused save shows the
/// server's message in a red box above the fields; an accepted one shows it in green and closes
/// the page with true. A failed load shows the failed-load pane with its retry. A choice whose
/// loaded value matches no option shows none selected and keeps that value until another is
/// chosen. Owned by its navigator page; UI thread.
class AttendanceEditRecordPage final : public KScreen {
    Q_OBJECT
public:
    AttendanceEditRecordPage(qint64 recordId, std::shared_ptr<const KAttManage> meta,
                             QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<EditRecordPage> &record() const { return m_data; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] const QString &saveError() const { return m_saveError; }
    [[nodiscard]] QString titleText() const;
    /// The page text of `key`: the record answer's, else the meta's (or the key).
    [[nodiscard]] QString t(const QString &key) const;
    /// The `fields` of a save, as they would go now.
    [[nodiscard]] kjson::Object outgoing() const;

    QCoro::Task<void> save();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *buildField(const EditRecordField &field);
    [[nodiscard]] QList<EditRecordField> fields() const;

    qint64 m_recordId;
    std::shared_ptr<const KAttManage> m_meta;
    std::optional<EditRecordPage> m_data;
    /// Values of every field as loaded, and the current value of choices, times and dates.
    QHash<QString, QString> m_values;
    /// The current text of text, number and text-area fields, kept across rebuilds.
    QHash<QString, QString> m_texts;
    QHash<QString, QPointer<QWidget>> m_editors;
    bool m_saving = false;
    QString m_saveError;
    KScreenFrame m_frame;
    QPointer<QPushButton> m_save;
};
