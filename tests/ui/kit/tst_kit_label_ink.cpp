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

QWidget *inColumn(QWidget *host, QWidget *child)
{
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(child);
    return host;
}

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
        QCOMPARE(label->palette().color(QPalette::WindowText), kProbe);
        const QImage picture = label->grab().toImage();
        QVERIFY2(kCountColor(picture, picture.rect(), kProbe) > 0,
                 "the label's text is not drawn in its colour");
        QCOMPARE(kCountColor(picture, picture.rect(), KTheme::kText), 0);
    }
};

QTEST_MAIN(TstKitLabelInk)
#include "tst_kit_label_ink.moc"
