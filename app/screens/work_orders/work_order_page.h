#pragma once

#include "core/json.h"

#include <QWidget>

class PieceDetailList;
class GyoumuCaseFilesSection;
class DrawingThumb;

/// Stand-in of the floor module's work-order ticket until that screen exists: the order's
/// drawing tile, its parts list (scanned piece first) and its case files, and a button that
/// opens the parts sheet. Registered as "DadiTicketScreen"; its values carry `ticketId` (the
/// work order), `focusMaterialId` (a scanned piece) and `open` ("pieces", "peek" or "viewer",
/// opened once the page is up), or the same as `args` with `id`, `material_id` and `open`.
/// Owned by its navigator; UI thread.
class KWorkOrderPage final : public QWidget {
    Q_OBJECT
public:
    explicit KWorkOrderPage(const kjson::Object &values, QWidget *parent = nullptr);

    [[nodiscard]] PieceDetailList *pieces() const { return m_pieces; }
    [[nodiscard]] GyoumuCaseFilesSection *caseFiles() const { return m_caseFiles; }
    [[nodiscard]] DrawingThumb *drawingThumb() const { return m_thumb; }

    /// The drawing object of the order's row built from its case files: the first drawing as
    /// the main file, the previews of up to four files, the number of files.
    [[nodiscard]] static kjson::Object drawingOfCase(const kjson::Object &caseModel);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void caseLoaded();
    void openRequested();

    qint64 m_id = 0;
    QString m_lang;
    QString m_open;
    bool m_opened = false;
    PieceDetailList *m_pieces = nullptr;
    GyoumuCaseFilesSection *m_caseFiles = nullptr;
    DrawingThumb *m_thumb = nullptr;
    QWidget *m_thumbSlot = nullptr;
};
