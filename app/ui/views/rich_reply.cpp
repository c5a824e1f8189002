/*
 * Turns a reply's text into a column of labels and pictures. blocks() cuts the text at image
 * addresses, runs() cuts a paragraph into plain, bold and link pieces, and html() joins these into
 * rich text for a QLabel. These three work on strings alone, while the constructor makes one
 * widget per block in the same order. Escaping happens piece by piece in html(), so markup in the
 * reply appears as typed characters.
 */
#include "ui/views/rich_reply.h"

#include "core/media.h"
#include "ui/image/image.h"
#include "ui/kit/links.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr QColor kLink = KRole::kAccentStrong;
constexpr QColor kImageGround = KRole::kSurfaceMuted;

// Group 1 holds the address of a Markdown image, group 2 a bare address that ends in an image
// extension, with an optional query. A Markdown image matches from its exclamation mark on, so its
// brackets are consumed with the address and do not remain as text.
const QRegularExpression &imagePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(!\[[^\]]*\]\((https?://[^\s)]+?)\)|(https?://[^\s<]+?\.(?:jpe?g|png|gif|webp)(?:\?[^\s<]*)?))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

/// Opens its address when clicked.
class KReplyImageTap final : public QObject {
public:
    KReplyImageTap(QString address, QObject *parent)
        : QObject(parent), m_address(std::move(address))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            kOpenWeb(m_address);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_address;
};

} // namespace

QList<KRichReply::Block> KRichReply::blocks(const QString &text)
{
    QList<Block> out;
    auto paragraph = [&out](const QString &stretch) {
        // Blank text between two pictures would add an empty label, so it is dropped; other text
        // keeps its spaces and line breaks.
        if (!stretch.trimmed().isEmpty())
            out.append({Block::Kind::Paragraph, stretch});
    };
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = imagePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        paragraph(text.mid(at, m.capturedStart() - at));
        const QString address = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
        out.append({Block::Kind::Image, address});
        at = m.capturedEnd();
    }
    paragraph(text.mid(at));
    return out;
}

QList<KRichReply::Run> KRichReply::runs(const QString &paragraph)
{
    // The dot does not match a line break, so a bold pair has to close on its own line; otherwise
    // the asterisks stay as text.
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    static const QRegularExpression link(QStringLiteral(R"((https?://[^\s<]+))"));
    QList<Run> styled;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = bold.globalMatch(paragraph);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at)
            styled.append({paragraph.mid(at, m.capturedStart() - at), false, false});
        styled.append({m.captured(1), true, false});
        at = m.capturedEnd();
    }
    if (at < paragraph.size())
        styled.append({paragraph.mid(at), false, false});

    // The second pass looks for addresses inside the pieces of the first. A bold piece with an
    // address in the middle becomes bold text, a link that is not bold, and bold text again.
    QList<Run> out;
    for (const Run &run : std::as_const(styled)) {
        qsizetype from = 0;
        QRegularExpressionMatchIterator links = link.globalMatch(run.text);
        while (links.hasNext()) {
            const QRegularExpressionMatch m = links.next();
            if (m.capturedStart() > from)
                out.append({run.text.mid(from, m.capturedStart() - from), run.bold, false});
            out.append({m.captured(1), false, true});
            from = m.capturedEnd();
        }
        if (from < run.text.size())
            out.append({run.text.mid(from), run.bold, false});
    }
    return out;
}

QString KRichReply::html(const QString &paragraph)
{
    QString out;
    for (const Run &run : runs(paragraph)) {
        QString escaped = run.text.toHtmlEscaped();
        // Rich text folds line breaks into spaces. The tag goes in after escaping, which would
        // otherwise turn it into visible characters.
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        if (run.link) {
            // Escaping keeps a quotation mark in the address from ending the href attribute. Both
            // values go in through one arg() call, so a %2 inside the address is not taken for a
            // placeholder.
            out += QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:underline;"
                                  "font-weight:400;\">%1</a>")
                       .arg(run.text.toHtmlEscaped(), kLink.name());
        } else if (run.bold) {
            out += QStringLiteral("<span style=\"font-weight:800;\">%1</span>").arg(escaped);
        } else {
            out += escaped;
        }
    }
    return out;
}

KRichReply::KRichReply(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rich-reply"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    for (const Block &block : blocks(text)) {
        column->addWidget(block.kind == Block::Kind::Image ? image(block.text)
                                                           : paragraph(block.text));
    }
}

QWidget *KRichReply::paragraph(const QString &text)
{
    auto *label = new QLabel(html(text), this);
    label->setObjectName(QStringLiteral("rich-reply-paragraph"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // With this off the label emits linkActivated instead of opening the link itself, so clicks go
    // through kOpenWeb.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kText.name()));
    connect(label, &QLabel::linkActivated, this, [](const QString &link) { kOpenWeb(link); });
    return label;
}

QWidget *KRichReply::image(const QString &address)
{
    // Only addresses that pictures may come from are fetched at all.
    if (!kMediaUrlOk(address))
        return paragraph(address);
    auto *fallback = new QLabel;
    fallback->setTextFormat(Qt::PlainText);
    fallback->setText(address);
    fallback->setWordWrap(true);
    KImage::Options options;
    options.url = address;
    options.direct = true;
    options.fit = KImage::Fit::Contain;
    options.height = 180;
    options.radius = KTheme::kRadiusSmall;
    options.background = kImageGround;
    options.fallback = fallback;
    auto *picture = new KImage(options, this);
    picture->setObjectName(QStringLiteral("rich-reply-image"));
    picture->setContentsMargins(0, 4, 0, 4);
    picture->setCursor(Qt::PointingHandCursor);
    // The picture is the filter's parent, so both are deleted together.
    picture->installEventFilter(new KReplyImageTap(address, picture));
    return picture;
}
