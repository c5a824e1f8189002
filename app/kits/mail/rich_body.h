#pragma once

// The composer's body: plain text with one style word and one link target per character, lists
// written as literal prefixes at the start of lines, and the editor that shows it.

#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

class QSyntaxHighlighter;

namespace velmail {

/// Style bits of one character.
enum RichStyle : quint8 { kRichBold = 1, kRichItalic = 2, kRichUnderline = 4 };

/// What `RichBodyController::importHtml` reads out of HTML: the text and, per character, its
/// style and link; whether pictures were left out.
struct ImportedHtml {
    QString text;
    QList<quint8> styles;
    QStringList links;
    bool droppedImages = false;
};

/// The body of a message being written: the text, its selection (base and extent, -1 for none),
/// per UTF-16 unit a style (bold 1, italic 2, underline 4) and a link target, and the style the
/// next typed text takes. A line starting "• " is a bullet, one starting with digits, "." and a
/// blank a numbered item. Every text change goes through `setValue` (found by comparing) or
/// `applyChange` (told by the document), which carry the styles along: inserted text takes the
/// pending style, else the style of the character before it, and never a link. Plain arrays:
/// every edit costs time linear in the text. UI thread.
class RichBodyController final : public QObject {
    Q_OBJECT
public:
    explicit RichBodyController(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const QList<quint8> &styles() const { return m_styles; }
    [[nodiscard]] const QStringList &links() const { return m_links; }
    [[nodiscard]] int pending() const { return m_pending; }
    [[nodiscard]] int base() const { return m_base; }
    [[nodiscard]] int extent() const { return m_extent; }
    [[nodiscard]] int selectionStart() const { return std::min(m_base, m_extent); }
    [[nodiscard]] int selectionEnd() const { return std::max(m_base, m_extent); }
    [[nodiscard]] bool hasSelection() const { return m_base >= 0 && m_extent >= 0; }
    [[nodiscard]] quint8 styleAt(int i) const;
    [[nodiscard]] QString linkAt(int i) const;

    /// A new value: the lists follow the change found between the old and the new text (the
    /// common start and end); the same text only moves the selection and keeps the pending
    /// style. Notifies.
    void setValue(const QString &text, int base, int extent);
    /// The document's own report of a change: at `position`, `removed` characters gave way to
    /// `inserted`. Same rules as `setValue` without the comparison. Notifies.
    void applyChange(int position, int removed, const QString &inserted, int base, int extent);
    /// Moves the selection. Notifies.
    void setSelection(int base, int extent);

    /// Loads the body from HTML (cursor at the end); true when pictures were left out.
    bool setHtml(const QString &html);
    /// The body as HTML: runs in "<b>", "<i>", "<u>" and links, plain lines joined by "<br>",
    /// list lines as "<ul>"/"<ol>" items; empty for a blank body.
    [[nodiscard]] QString toHtml() const;

    /// The pending style, else the style before the cursor, else common to the selection.
    [[nodiscard]] int styleAtCursor() const;
    /// Toggles `bit` on the selection, or for the next typed text.
    void toggle(int bit);
    /// Toggles bullets (`ordered` false) or numbers on the lines the selection touches.
    void toggleList(bool ordered);
    /// Links the selection, or inserts `target` linked at the cursor.
    void applyLink(const QString &target);
    /// Styles, links and list prefixes off the selection, or the whole text with a cursor.
    void clearFormat();

    [[nodiscard]] static ImportedHtml importHtml(const QString &html);

Q_SIGNALS:
    /// Any change: text, styles, links, pending style or selection.
    void changed();
    /// Styles or links of [from, to) changed without a change of the text.
    void restyled(int from, int to);
    /// The controller replaced [from, from + removed) by `inserted` itself (lists, links,
    /// import): a view mirrors it into its document. The new selection is set already.
    void written(int from, int removed, const QString &inserted);

private:
    struct Line {
        int start = 0;
        int end = 0;
    };
    void fit(int n);
    void splice(int p, int removed, int added);
    void write(const QString &text, QList<quint8> styles, QStringList links, int base, int extent);
    [[nodiscard]] QList<Line> lines() const;
    [[nodiscard]] static int prefixKind(QStringView line);
    [[nodiscard]] static int prefixLen(QStringView line);
    /// The text rebuilt line by line with the prefix `prefixOf(index, line, presentLength)`.
    void rebuildPrefixes(const std::function<QString(int, QStringView, int)> &prefixOf);
    [[nodiscard]] QString inlineHtml(int start, int end) const;

    QString m_text;
    QList<quint8> m_styles;
    QStringList m_links;
    int m_pending = -1;
    int m_base = -1;
    int m_extent = -1;
};

/// The editor of a `RichBodyController`: a `QPlainTextEdit` without its own undo (it would put
/// text back without its styles) whose document changes drive the controller, painted per
/// block from the controller's lists (bold, italic, underline; links underlined in the accent).
/// Pastes plain text only. Ctrl+B, Ctrl+I and Ctrl+U toggle the styles. UI thread.
class RichBodyEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichBodyEdit(RichBodyController *controller, QWidget *parent = nullptr);
    [[nodiscard]] RichBodyController *controller() const { return m_controller; }
    /// The colour links are painted in.
    void setLinkColor(const QColor &color);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData *source) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void onWritten(int from, int removed, const QString &inserted);
    void rehighlight(int from, int to);
    void pushSelection();

    RichBodyController *m_controller;
    QSyntaxHighlighter *m_highlighter = nullptr;
    bool m_syncing = false;
};

} // namespace velmail
