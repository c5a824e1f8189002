#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

/// Spreadsheets for the document viewer: workbooks (xlsx, xlsm) and comma- or tab-separated
/// text read into grids of display texts. Nothing is evaluated (formulas show their cached
/// values) and nothing is written back. Pure functions; any thread.

/// One cell: its display text (never empty once stored) and whether it holds a number, date,
/// time or percentage (shown right-aligned).
struct SheetCell {
    QString text;
    bool numeric = false;
};

/// One sheet as a bounded rectangle of optional cells.
struct SheetTab {
    QString name;
    /// Rows from a workbook all have `cols` entries; rows from CSV may be shorter.
    QList<QList<std::optional<SheetCell>>> rows;
    int cols = 0;
    bool truncatedRows = false;
    bool truncatedCols = false;
    /// Stored column widths in characters, by zero-based column (workbooks only).
    QMap<int, double> colWidths;

    [[nodiscard]] bool isEmpty() const { return rows.isEmpty() || cols == 0; }
    /// The cell at zero-based `row`, `col`; none past the last row or the end of that row.
    [[nodiscard]] const std::optional<SheetCell> *at(int row, int col) const;
};

/// What a read gives: the sheets, or an error code ("bad_file", "too_big", "encrypted").
struct SheetRead {
    QList<SheetTab> tabs;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

/// The flags of a number format.
struct SheetFormat {
    bool date = false;
    bool percent = false;
    bool time = false;
    friend bool operator==(const SheetFormat &, const SheetFormat &) = default;
};

namespace ksheet {
inline constexpr int kMaxRows = 5000;
inline constexpr int kMaxCols = 200;
/// The cells of every sheet's grid together (rows × columns, empty ones included): four
/// sheets at the row and column limits. A workbook past it is "too_big".
inline constexpr qint64 kMaxWorkbookCells = 4LL * kMaxRows * kMaxCols;
/// Files above this size are read in a worker.
inline constexpr qint64 kReadOffThread = 524288;
/// Workbooks and CSV files above this size are not read at all.
inline constexpr qint64 kMaxFileBytes = 26214400;
/// The delimiter guess looks at no more than this many characters.
inline constexpr qsizetype kGuessSample = 20000;
} // namespace ksheet

/// The visible worksheets of a workbook, in workbook order. A compound document (a
/// password-protected file) gives "encrypted"; anything that is no readable workbook, or has
/// no visible worksheet, "bad_file"; parts over the package limits "too_big".
[[nodiscard]] SheetRead readXlsx(const QByteArray &bytes);
/// `readXlsx` in a one-shot worker.
[[nodiscard]] QFuture<SheetRead> readXlsxInBackground(QByteArray bytes);

/// One tab named `name` from decoded text; `ext` "tsv" splits at tabs, anything else guesses
/// the delimiter. Never fails on content.
[[nodiscard]] SheetTab readCsv(const QString &text, const QString &ext, const QString &name);
/// `readCsv` in a one-shot worker.
[[nodiscard]] QFuture<SheetTab> readCsvInBackground(QString text, QString ext, QString name);
/// The delimiter of CSV text: a tab for "tsv"; else the most frequent of , ; tab | outside
/// quotes in the first 20,000 characters (ties to the earlier one, "," when none occurs).
[[nodiscard]] QChar sheetGuessDelimiter(const QString &text, const QString &ext);

[[nodiscard]] SheetFormat sheetFormatKind(int numFmtId, const QString &formatCode);
/// Whole numbers below 1e15 as integers; others with 15 significant digits, trailing zeros
/// dropped ("0.3", "1e+15").
[[nodiscard]] QString sheetNumberText(double value);
/// A date or time serial in the 1900 or 1904 system: "yyyy-MM-dd", "HH:mm" or both.
[[nodiscard]] QString sheetDateText(bool date1904, bool dateOnly, bool withTime, double serial);
/// The zero-based (row, column) of an A1 reference ("$B$12" → (11, 1)); none when malformed
/// or when the row is 0.
[[nodiscard]] std::optional<std::pair<int, int>> sheetCellRef(QStringView ref);
/// The letters of a zero-based column (0 → "A", 26 → "AA", 702 → "AAA").
[[nodiscard]] QString sheetColumnName(int index);
