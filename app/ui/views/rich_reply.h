#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class KImage;

/// An assistant's reply: paragraphs with **bold** runs and tappable web links, and pictures
/// (Markdown images with an http(s) address, and bare http(s) addresses ending in .jpg, .jpeg,
/// .png, .gif or .webp, any case). The reply's own text is escaped; only the bold and link
/// markup is added. Pictures load at their own address without credentials, and only where
/// pictures may come from (`kMediaUrlOk`); any other address, and a picture that fails, shows
/// as text. Links and pictures open through `kOpenWeb`. UI thread.
class KRichReply final : public QWidget {
    Q_OBJECT
public:
    struct Block {
        enum class Kind { Paragraph, Image };
        Kind kind;
        QString text; ///< the paragraph's text, or the picture's address
        friend bool operator==(const Block &, const Block &) = default;
    };
    /// One run of a paragraph.
    struct Run {
        QString text;
        bool bold = false;
        bool link = false;
        friend bool operator==(const Run &, const Run &) = default;
    };

    explicit KRichReply(const QString &text, QWidget *parent = nullptr);

    /// The blocks of a reply, in order; blank stretches give none.
    [[nodiscard]] static QList<Block> blocks(const QString &text);
    /// The runs of a paragraph: bold runs first, then addresses split out as links (never
    /// bold).
    [[nodiscard]] static QList<Run> runs(const QString &paragraph);
    /// The paragraph as rich text: escaped runs, bold spans and links.
    [[nodiscard]] static QString html(const QString &paragraph);

private:
    [[nodiscard]] QWidget *paragraph(const QString &text);
    [[nodiscard]] QWidget *image(const QString &address);
};
