#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/gyoumu_page.h"
#include "screens/dadi_ticket/ticket_step_card.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

/// The documents of a work order on the ticket: the files tab (a grid of file cards), the
/// business case's drawings (the same cards) and the station's process files above the
/// released steps (file chips). A card opens the document viewer over the order's viewable
/// files, or, for a file without a viewable id, an information dialog; the viewer fetches the
/// bytes itself, nothing here calls the server. UI thread.

/// A business-case drawing as a card shows it: a copy with `type_label` = `origin_label` and
/// `description` = "" without linked materials, else "<linkedTo>: " and the materials joined
/// by " · ".
[[nodiscard]] kjson::Object dadiDrawingCopy(const kjson::Object &drawing, const QString &linkedTo);

/// One file as the viewer gets it.
struct DadiViewerEntry {
    qint64 id = 0;
    QString name;
    qint64 size = 0;
    QString createdLabel;
    QString fallbackUrl;
    bool operator==(const DadiViewerEntry &) const = default;
};
/// What the viewer opens for a file: the viewable files of the order in answer order (the
/// opened file first when none has its id text), and the index of the first with that id text.
struct DadiViewerPlan {
    QList<DadiViewerEntry> entries;
    int initial = 0;
};
[[nodiscard]] DadiViewerPlan dadiViewerPlan(const DadiTicketFile &opened,
                                            const QList<DadiTicketFile> &files);

/// The station keys of a ticket: the trimmed, non-empty parts of `step` split at commas, then
/// the `key` of every station-focus step; unique, in that order.
[[nodiscard]] QStringList dadiStationKeys(const QString &step, const QList<DadiTicketStep> &steps);
/// The station files' groups: by `process_label` of `process_files` without station keys, else
/// the `rows` whose key is a station key and that hold files, as (label, files).
[[nodiscard]] QList<QPair<QString, QList<kjson::Object>>>
dadiStationGroups(const DadiGyoumuTime &gyoumu, const QStringList &keys);

/// What a press on a file card does: opens the file (`dadiOpenFile`).
using DadiOpenFile = std::function<void(const DadiTicketFile &file)>;

/// One file: kind icon, title (`label`, else `name`; at most three lines), the name when it
/// differs, chips of type, size and date, the description (else the group), and at the bottom
/// the Open button (viewable id) or the grey Details button ("dadi-file-open"). Owned by its
/// parent; UI thread.
class DadiFileCard final : public QWidget {
    Q_OBJECT
public:
    DadiFileCard(DadiTicketFile file, const DadiS &texts, DadiOpenFile onOpen,
                 QWidget *parent = nullptr);
    [[nodiscard]] const DadiTicketFile &file() const { return m_file; }
    [[nodiscard]] QPushButton *button() const { return m_button; }
    [[nodiscard]] bool viewable() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DadiTicketFile m_file;
    QPushButton *m_button = nullptr;
};

/// The cards in rows of 3 on the wide layout (else 1), equal widths and heights in a row, 10
/// apart; a last row that is not full keeps its empty places ("dadi-file-grid").
[[nodiscard]] QWidget *dadiFileGrid(const QList<DadiTicketFile> &files, bool wide,
                                    const DadiS &texts, const DadiOpenFile &onOpen,
                                    QWidget *parent = nullptr);

/// The files tab: the header panel (folder icon, `files` title, `files_hint`, the
/// `files_count` pill, else the number) and the grid, or `S.empty` for no files.
[[nodiscard]] QWidget *dadiFilesTab(const QList<DadiTicketFile> &files, bool wide,
                                    const DadiTicketLabels &labels, const DadiS &texts,
                                    const DadiOpenFile &onOpen, QWidget *parent = nullptr);

/// The business case's drawings ("dadi-case-drawings"): header with count pill and hint (or
/// `no_drawings`), then the cards of the drawing copies. Texts from the case's `labels`.
[[nodiscard]] QWidget *dadiGyoumuDrawings(const DadiGyoumuCase &gyoumuCase, bool wide,
                                          const DadiS &texts, const DadiOpenFile &onOpen,
                                          QWidget *parent = nullptr);

/// The station's process files panel ("dadi-station-process-files") over the released steps,
/// or null without the answer's `gyoumu` block (null) or when there is no group to show.
[[nodiscard]] QWidget *dadiStationProcessFiles(const DadiGyoumuTime *gyoumu, const QString &step,
                                               const QList<DadiTicketStep> &steps,
                                               const QString &lang, QWidget *parent = nullptr);

/// Opens a file of the ticket `ticketId`: the viewer over `dadiViewerPlan(file, files)` for a
/// viewable id (returns at once), else the information dialog with the no-preview text.
void dadiOpenFile(QWidget *context, const DadiTicketFile &file, const QList<DadiTicketFile> &files,
                  qint64 ticketId, const DadiS &texts);

/// The lines of a file's information dialog: `name`, `type_label`, the `ext` in capitals and
/// the `size_label` joined by " · ", `created_label`, `description`; each only when set.
[[nodiscard]] QStringList dadiFileInfoLines(const DadiTicketFile &file);
