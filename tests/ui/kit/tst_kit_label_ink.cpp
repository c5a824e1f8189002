/*
 * Draws labels inside different hosts and counts pixels to check that the text keeps its given
 * colour, then compares KKitLabel's size answers with QLabel's own while the label changes.
 * KTheme::apply() sets state for the whole application, so it runs before the first test, and the
 * second test puts the scale back to 1.0 at its end. In the first test a window on the stack owns
 * the host and the label through the widget tree.
 */
#include "kit_test_util.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tappable.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A colour no theme role uses, so that its pixels can only come from the label.
constexpr QColor kProbe = KTone::kViolet600;

// Returns the host so that calls can be nested. Adding the child to the layout makes the host its
// parent, and therefore its owner.
QWidget *inColumn(QWidget *host, QWidget *child)
{
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(child);
    return host;
}

// A plain QLabel coloured through its palette, to set beside KKitLabel. It has no parent yet; the
// caller must place it in a host, which then owns it.
QLabel *paletteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kProbe);
    label->setPalette(palette);
    return label;
}

} // namespace

/// Labels draw in the colour they were given wherever they sit, with the program's own style
/// (application style sheet, palette and style) in place.
class TstKitLabelInk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { KTheme::apply(QStringLiteral("en"), 1.0); }

    void labelsDrawInTheirOwnColour_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("kitLabel");
        for (const char *host : {"plain", "card", "tapArea", "pushButton"}) {
            QTest::newRow((QByteArray(host) + " kit").constData()) << host << true;
            // A plain QLabel in a push button gets no row, so there the colour is checked for
            // KKitLabel alone. That leaves seven rows: four kit and three palette.
            if (QByteArray(host) != "pushButton")
                QTest::newRow((QByteArray(host) + " palette").constData()) << host << false;
        }
    }
    void labelsDrawInTheirOwnColour()
    {
        QFETCH(QString, host);
        QFETCH(bool, kitLabel);
        QLabel *label = kitLabel
                            ? new KKitLabel(QStringLiteral("Ink sample"), 16, QFont::Bold, kProbe)
                            : paletteLabel(QStringLiteral("Ink sample"));
        QWidget window;
        QWidget *shown = nullptr;
        if (host == QLatin1String("plain"))
            shown = inColumn(new QWidget, label);
        else if (host == QLatin1String("card"))
            shown = new KCard(label);
        else if (host == QLatin1String("tapArea"))
            shown = new KTapArea(label);
        else
            shown = inColumn(new QPushButton, label);
        inColumn(&window, shown);
        QVERIFY(kShowAt(&window, 240, 120));
        // Read after showing, because a widget is polished when it is first shown and a style
        // sheet can alter its palette then.
        QCOMPARE(label->palette().color(QPalette::WindowText), kProbe);
        // Taking the picture from the label leaves out the host's pixels around it. Smoothed glyph
        // edges blend with the background, so the check asks for some exact matches rather than a
        // fixed number.
        const QImage picture = label->grab().toImage();
        QVERIFY2(kCountColor(picture, picture.rect(), kProbe) > 0,
                 "the label's text is not drawn in its colour");
        // Without this count, text drawn partly in KTheme::kText would still pass the check above.
        QCOMPARE(kCountColor(picture, picture.rect(), KTheme::kText), 0);
    }

    // A wrapped label keeps its heights per width; every change that measuring reads takes
    // them anew (each change below alters the height at the width asked).
    void keptHeightsFollowWhatTheyMeasure_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"text", "qlabel text", "role", "scale", "spacing", "wrap",
                                   "margin", "indent", "contents", "minimum width"})
            QTest::newRow(change) << change;
    }
    void keptHeightsFollowWhatTheyMeasure()
    {
        QFETCH(QString, change);
        // A failed check returns from the function at once, so a "scale" row could otherwise leave
        // 2.0 behind for the next row.
        KTheme::apply(QStringLiteral("en"), 1.0);
        // A twin measured first: labels that measure alike share their sizes, and a label
        // that changes measures on its own.
        KKitLabel twin(QStringLiteral("Ordem de corte com peças"), 14, QFont::Normal, kProbe);
        twin.setWordWrap(true);
        KKitLabel label(QStringLiteral("Ordem de corte com peças"), 14, QFont::Normal, kProbe);
        label.setWordWrap(true);
        // Narrow enough that each change below alters the height, which a later check insists on.
        const int width = twin.sizeHint().width() / 2;
        // The qualified calls skip the overrides and measure through QLabel itself. That gives a
        // reference on whatever fonts the machine has, with no expected sizes written down.
        const auto asQLabel = [width](const KKitLabel &one) {
            return one.sizeHint() == one.QLabel::sizeHint() &&
                   one.minimumSizeHint() == one.QLabel::minimumSizeHint() &&
                   one.heightForWidth(width) == one.QLabel::heightForWidth(width);
        };
        QVERIFY(asQLabel(twin));
        QVERIFY(asQLabel(label));
        const int before = label.heightForWidth(width);
        // Asks again, so that a kept height is compared with the first answer. The next line asks
        // for one pixel more, where the height must be right for that width and not just repeated.
        QCOMPARE(label.heightForWidth(width), before);
        QCOMPARE(label.heightForWidth(width + 1), label.QLabel::heightForWidth(width + 1));
        // The heights have been asked for by now, so an answer kept past the change would be
        // stale. QLabel::setText is not virtual, so the "qlabel text" row changes the text through
        // the base class without going through KKitLabel's own setter.
        if (change == u"text")
            label.setText(label.text() + QStringLiteral(" e furos de 18 mm na base"));
        else if (change == u"qlabel text")
            static_cast<QLabel &>(label).setText(QStringLiteral("Ordem"));
        else if (change == u"role")
            label.setRole(22, QFont::Bold);
        else if (change == u"scale")
            KTheme::apply(QStringLiteral("en"), 2.0);
        else if (change == u"spacing")
            label.setLetterSpacing(6);
        else if (change == u"wrap")
            label.setWordWrap(false);
        else if (change == u"margin")
            label.setMargin(20);
        else if (change == u"indent")
            label.setIndent(width);
        else if (change == u"contents")
            label.setContentsMargins(0, 30, 0, 0);
        else
            label.setMinimumWidth(width * 2);
        const int after = label.heightForWidth(width);
        QCOMPARE(after, label.QLabel::heightForWidth(width));
        // Guards the test itself: if the height stayed the same, a stale answer would pass the
        // comparison above.
        QVERIFY2(after != before, "the change does not alter the height");
        QVERIFY(asQLabel(label));
        // The twin shares sizes with the label at first and is not changed itself, so a mismatch
        // here would mean that the label's change had reached the shared sizes.
        QVERIFY(asQLabel(twin));
        // In the "scale" row this is a second change, from 2.0 back to 1.0, and the heights have
        // to follow it again.
        KTheme::apply(QStringLiteral("en"), 1.0);
        QCOMPARE(label.heightForWidth(width), label.QLabel::heightForWidth(width));
        QVERIFY(asQLabel(label));
        QVERIFY(asQLabel(twin));
    }
};

QTEST_MAIN(TstKitLabelInk)
#include "tst_kit_label_ink.moc"
