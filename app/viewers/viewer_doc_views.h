#pragma once

#include "viewers/viewer_office.h"
#include "viewers/viewer_sheets.h"
#include "viewers/viewer_strings.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QTextEdit;

/// A sheet as a table: column letters over the columns, row numbers beside the rows, rows of
/// exactly 30 px, columns of their stored width × 7.5 px (40 to 360; 96 without one), numbers
/// right-aligned, texts on one line cut with "…". A tap on a filled cell opens a dialog with
/// its reference ("B12") and full text, which "Copy" puts on the clipboard.
class SheetGrid final : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kHeadWidth = 46;
    SheetGrid(SheetTab tab, ViewerStrings texts, QWidget *parent = nullptr);
    [[nodiscard]] const SheetTab &tab() const { return m_tab; }
    /// The width of a column: its stored width × 7.5 within 40 to 360, else 96.
    [[nodiscard]] static int columnWidth(const SheetTab &tab, int col);
    /// Opens the cell dialog of (row, col) when the cell has text.
    void tapCell(int row, int col);

private:
    SheetTab m_tab;
    ViewerStrings m_texts;
};

/// A workbook, CSV or TSV file shown as sheets: the file read once (in a worker above
/// 512 KiB), then the `not_utf8` strip for CSV text that was not clean UTF-8, the `truncated`
/// strip for a cut sheet, a chip per sheet ("sheet-tab-<i>") when there are several, and the
/// chosen sheet's grid ("sheet-grid-<i>", a fresh one per chosen sheet) or "Empty". A failed
/// read shows `failure(message)`.
class SheetView final : public QWidget {
    Q_OBJECT
public:
    SheetView(QString name, QByteArray bytes, ViewerStrings texts,
              std::function<QWidget *(QString)> failure, QWidget *parent = nullptr);
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QList<SheetTab> &tabs() const { return m_tabs; }
    [[nodiscard]] int selected() const { return m_selected; }
    void select(int index);
    /// The grid shown now (null when none).
    [[nodiscard]] SheetGrid *grid() const { return m_grid; }

Q_SIGNALS:
    void shown();

private:
    QCoro::Task<void> load(QString name, QByteArray bytes);
    void present();
    ViewerStrings m_texts;
    std::function<QWidget *(QString)> m_failure;
    QList<SheetTab> m_tabs;
    QString m_error;
    bool m_clean = true;
    bool m_ready = false;
    int m_selected = 0;
    QPointer<SheetGrid> m_grid;
};

/// A Word document or a presentation as selectable text under the `text_only` strip: one card
/// per page or slide ("Slide n" on top), headings large, table rows on a band, selectable
/// across cards. Read once (in a worker above 512 KiB); a failed read or a file without text
/// shows `failure(message)`.
class OfficeTextView final : public QWidget {
    Q_OBJECT
public:
    OfficeTextView(QString ext, QByteArray bytes, ViewerStrings texts,
                   std::function<QWidget *(QString)> failure, QWidget *parent = nullptr);
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QList<OfficePage> &pages() const { return m_pages; }
    [[nodiscard]] QTextEdit *editor() const { return m_editor; }

Q_SIGNALS:
    void shown();

private:
    QCoro::Task<void> load(QString ext, QByteArray bytes);
    void present(const OfficeRead &read);
    ViewerStrings m_texts;
    std::function<QWidget *(QString)> m_failure;
    QList<OfficePage> m_pages;
    bool m_ready = false;
    QTextEdit *m_editor = nullptr;
};

/// The viewer's message for a reader's error code ("too_big", "encrypted", else "load_failed").
[[nodiscard]] QString viewerReadMessage(const ViewerStrings &texts, const QString &code);
