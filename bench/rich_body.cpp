// The composer's body at scale, 50,000 characters with bold, italic, underlined and linked runs:
// one keystroke in its middle (the styles carried along, the block painted again and the view
// repainted) against the same keystroke in a bare QPlainTextEdit holding the same text (goal: at
// most 2 times), and writing the body as HTML against QTextDocument::toHtml of the same styled
// text (goal: at most 2 times). Run with `make bench`.
#include "bench_support.h"

#include "kits/mail/rich_body.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kLength = 50'000;

/// Lines of about 70 characters; every fourth word bold, italic, underlined or linked, every
/// tenth line a bullet.
const QString &bodyHtml()
{
    static const QString html = [] {
        const QStringList words{QStringLiteral("medição"),   QStringLiteral("obra"),
                                QStringLiteral("entrega"),   QStringLiteral("aço"),
                                QStringLiteral("fundação"),  QStringLiteral("bloco"),
                                QStringLiteral("relatório"), QStringLiteral("semana")};
        QString out;
        int plain = 0;
        int line = 0;
        int word = 0;
        while (plain < kLength) {
            QString text;
            int width = 0;
            const bool bullet = line % 10 == 9;
            while (width < 70) {
                const QString w = words.at(word % words.size());
                QString piece = w;
                switch (word % 16) {
                case 3:
                    piece = QStringLiteral("<b>") + w + QStringLiteral("</b>");
                    break;
                case 7:
                    piece = QStringLiteral("<i>") + w + QStringLiteral("</i>");
                    break;
                case 11:
                    piece = QStringLiteral("<u>") + w + QStringLiteral("</u>");
                    break;
                case 15:
                    piece = QStringLiteral("<a href=\"https://velmar.test/obra\">") + w +
                            QStringLiteral("</a>");
                    break;
                default:
                    break;
                }
                text += piece + QLatin1Char(' ');
                width += int(w.size()) + 1;
                ++word;
            }
            out += bullet ? QStringLiteral("<ul><li>") + text + QStringLiteral("</li></ul>")
                          : text + QStringLiteral("<br>");
            plain += width + 1;
            ++line;
        }
        return out;
    }();
    return html;
}

/// A key press and its release.
void key(QWidget *widget, int code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

/// One keystroke in the middle of the text (and its undoing), each repainted at once.
void keystrokes(benchmark::State &state, QPlainTextEdit &edit)
{
    edit.resize(720, 900);
    edit.show();
    QCoreApplication::processEvents();
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(int(edit.document()->characterCount() / 2));
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    edit.setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        key(&edit, Qt::Key_X, QStringLiteral("x"));
        edit.viewport()->repaint();
        key(&edit, Qt::Key_Backspace, QString());
        edit.viewport()->repaint();
    }
    state.counters["chars"] = double(edit.document()->characterCount());
}

void BM_RichBodyKeystroke(benchmark::State &state)
{
    velmail::RichBodyController body;
    body.setHtml(bodyHtml());
    velmail::RichBodyEdit edit(&body);
    keystrokes(state, edit);
    if (body.text().size() != body.styles().size())
        state.SkipWithError("the styles lost the text");
}
BENCHMARK(BM_RichBodyKeystroke)->Unit(benchmark::kMillisecond);

void BM_PlainEditKeystroke(benchmark::State &state)
{
    velmail::RichBodyController body;
    body.setHtml(bodyHtml());
    QPlainTextEdit edit;
    edit.setPlainText(body.text());
    keystrokes(state, edit);
}
BENCHMARK(BM_PlainEditKeystroke)->Unit(benchmark::kMillisecond);

void BM_RichBodyToHtml(benchmark::State &state)
{
    velmail::RichBodyController body;
    body.setHtml(bodyHtml());
    for (auto _ : state)
        benchmark::DoNotOptimize(body.toHtml());
}
BENCHMARK(BM_RichBodyToHtml)->Unit(benchmark::kMillisecond);

void BM_DocumentToHtml(benchmark::State &state)
{
    // The same text and runs as character formats of a QTextDocument.
    velmail::RichBodyController body;
    body.setHtml(bodyHtml());
    QTextDocument document;
    QTextCursor cursor(&document);
    const QString &text = body.text();
    int i = 0;
    while (i < text.size()) {
        const quint8 style = body.styleAt(i);
        const QString link = body.linkAt(i);
        int j = i + 1;
        while (j < text.size() && body.styleAt(j) == style && body.linkAt(j) == link &&
               text.at(j) != QLatin1Char('\n'))
            ++j;
        QTextCharFormat format;
        format.setFontWeight(style & velmail::kRichBold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style & velmail::kRichItalic);
        format.setFontUnderline(style & velmail::kRichUnderline);
        if (!link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(link);
        }
        if (text.at(i) == QLatin1Char('\n')) {
            cursor.insertBlock();
            j = i + 1;
        } else {
            cursor.insertText(text.mid(i, j - i), format);
        }
        i = j;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toHtml());
}
BENCHMARK(BM_DocumentToHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
