#pragma once

#include "core/json.h"
#include "screens/reports/report_files.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>

class QVBoxLayout;
class KOutlineButton;

/// The files of one report on a page of their own: the report's server files as rows that open
/// in the document viewer (each through the report file endpoint, with its web address as the
/// browser fallback), and the photos and files the user picks for it as removable chips. Made
/// with `id`, the report's number. Owned by its navigator; UI thread.
class ReportFilesPage final : public KScreen {
    Q_OBJECT
public:
    explicit ReportFilesPage(qint64 reportId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 reportId() const { return m_id; }
    [[nodiscard]] const QList<ReportAttachment> &files() const { return m_files; }
    [[nodiscard]] const QList<RPickedFile> &picked() const { return m_picked; }
    /// The report file endpoint's address of a listed file (`index`), with the workspace key.
    [[nodiscard]] QString fileUrl(const ReportAttachment &entry) const;

public Q_SLOTS:
    /// Opens the picking sheet and adds what the user chooses.
    void addFiles();
    void removePicked(int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> runPick();
    void showFiles();
    void showPicked();

    qint64 m_id;
    QList<ReportAttachment> m_files;
    QList<RPickedFile> m_picked;
    bool m_picking = false;
    QVBoxLayout *m_filesBox = nullptr;
    QVBoxLayout *m_pickedBox = nullptr;
    KOutlineButton *m_add = nullptr;
};
