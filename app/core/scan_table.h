#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

/// One code read by a 2D reader (or typed into the reader's test field): what arrived, what it
/// means, which keyboard layout was repaired ("" for none), how the burst ended ("enter",
/// "tab", "none" for silence, "manual" for a code typed in the test field), where it came from
/// ("hid") and the average milliseconds between its characters (999 below two characters, 0
/// for a read made by the normaliser alone). Immutable value type.
struct ScanRead {
    QString raw;
    QString text;
    QString layout;
    QString suffix = QStringLiteral("none");
    QString source = QStringLiteral("hid");
    double msPerChar = 0;

    friend bool operator==(const ScanRead &, const ScanRead &) = default;
};
Q_DECLARE_METATYPE(ScanRead)

/// A reader layout that the normaliser can repair: the expressions that recognise it, the
/// characters that rule it out and the typed → meant character map (one code point each).
struct ScanLayout {
    QString name;
    QList<QRegularExpression> detect;
    QString rejectIf;
    QHash<char32_t, char32_t> map;
};

/// The tuning table of the keyboard-wedge scanner: burst limits, the AIM symbology prefix and
/// the reader layouts, read from a JSON document. The program's own table is compiled in
/// (":/core/scan_table.json") and shared by the burst detector and the normaliser. Values of
/// the wrong kind keep their defaults. Immutable after construction; any thread.
class ScanTable final {
public:
    /// Reads a table document. Anything but an object gives the defaults without layouts.
    [[nodiscard]] static ScanTable fromJson(const QByteArray &json = builtInJson());
    /// The compiled-in table, read on first use and kept for the whole process.
    [[nodiscard]] static const ScanTable &shared();
    /// The compiled-in JSON document (it also carries the normaliser's test vectors, "cases").
    [[nodiscard]] static QByteArray builtInJson();

    [[nodiscard]] int minChars() const { return m_minChars; }
    [[nodiscard]] int minCharsSuffix() const { return m_minCharsSuffix; }
    [[nodiscard]] double maxAvgGapMs() const { return m_maxAvgGapMs; }
    [[nodiscard]] double resetGapMs() const { return m_resetGapMs; }
    [[nodiscard]] int silenceEndMs() const { return m_silenceEndMs; }
    [[nodiscard]] int maxLen() const { return m_maxLen; }

    /// The symbology identifier at the start of a text; none when the table names none.
    [[nodiscard]] const std::optional<QRegularExpression> &aimPrefix() const { return m_aimPrefix; }
    /// The layouts in the order the document lists them (the order they are tried in).
    [[nodiscard]] const std::vector<ScanLayout> &layouts() const { return m_layouts; }

private:
    int m_minChars = 6;
    int m_minCharsSuffix = 4;
    double m_maxAvgGapMs = 35;
    double m_resetGapMs = 60;
    int m_silenceEndMs = 80;
    int m_maxLen = 2048;
    std::optional<QRegularExpression> m_aimPrefix;
    std::vector<ScanLayout> m_layouts;
};
