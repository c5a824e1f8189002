#include "test_support.h"

#include "screens/calendar/calendar_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/text_scale.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

const KChipStyle kPlain =
    kChip.withTone(kToneOn(QColor(0x33, 0x41, 0x55), QColor(0xF1, 0xF5, 0xF9)));
const KChipStyle kChosen = kChip.withTone(kToneOn(Qt::white, QColor(0x25, 0x63, 0xEB)));

/// The colour of the chip's ground: a few pixels in from its left end, half way down.
QColor groundOf(KChipButton &chip)
{
    QImage image(chip.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    chip.render(&image, {}, {}, QWidget::DrawChildren);
    return image.pixelColor(3, chip.height() / 2);
}

} // namespace

/// The pressed chip: the keys and the pointer press it, assistive tools read its text, it
/// draws its look and its checked look, and it grows with the user's text size.
class TstChipButton : public QObject {
    Q_OBJECT
private:
    KTestRoot m_root;

private Q_SLOTS:
    void cleanup() { KTextScale::instance().reset(); }

    void keysAndPointerPressIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("the pointer") << 0;
    }
    void keysAndPointerPressIt()
    {
        QFETCH(int, key);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new KChipButton(QStringLiteral("Todos"), kPlain);
        auto *chip = new KChipButton(QStringLiteral("Abertos"), kPlain);
        layout->addWidget(before);
        layout->addWidget(chip);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(chip, &QAbstractButton::clicked);
        // The keyboard reaches it with Tab.
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chip);
        if (key == 0)
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        else
            QTest::keyClick(chip, Qt::Key(key));
        QCOMPARE(clicks.size(), 1);

        // Neither a chip that is not tappable nor a disabled one is pressed.
        chip->setTappable(false);
        QCOMPARE(chip->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QTest::keyClick(chip, Qt::Key_Return);
        chip->setTappable(true);
        chip->setEnabled(false);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QCOMPARE(clicks.size(), 1);
    }

    void itsTextIsItsNameAndNoMnemonic()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *chip = new KChipButton(QStringLiteral("P&D"), kPlain);
        layout->addWidget(chip);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(chip);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("P&D"));
        QCOMPARE(chip->shownText(), QStringLiteral("P&D"));
        // A server's "&" is a letter, not a shortcut: Alt+D presses nothing.
        QSignalSpy clicks(chip, &QAbstractButton::clicked);
        QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(clicks.size(), 0);
        chip->setChipText(QStringLiteral("Compras"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Compras"));
    }

    void itDrawsItsLookAndItsCheckedLook()
    {
        KChipButton chip(QStringLiteral("Hoje"), kPlain);
        QCOMPARE(chip.sizeHint(), kPlain.sizeFor(QStringLiteral("Hoje")));
        QVERIFY(!chip.isCheckable());
        chip.resize(chip.sizeHint());
        QCOMPARE(groundOf(chip), kPlain.tone.bg);

        // A checked look that is wider: the chip asks for it from the start, so choosing it
        // moves nothing.
        const KChipStyle wide = kChosen.withPadding(QMargins(14, 2, 14, 2));
        chip.setCheckedStyle(wide);
        QVERIFY(chip.isCheckable());
        QCOMPARE(chip.sizeHint(), wide.sizeFor(QStringLiteral("Hoje")));
        chip.resize(chip.sizeHint());
        QCOMPARE(groundOf(chip), kPlain.tone.bg);
        chip.click();
        QVERIFY(chip.isChecked());
        QCOMPARE(chip.shownStyle().tone.bg, wide.tone.bg);
        QCOMPARE(groundOf(chip), wide.tone.bg);
    }

    void itDrawsItsDisabledLookWhileDisabled()
    {
        // A locked choice: grey while disabled, even when checked; its own look again once
        // enabled, and a wider locked look is asked for from the start.
        const KChipStyle locked =
            kChip.withPadding(QMargins(12, 2, 12, 2))
                .withTone(kToneOn(QColor(0x64, 0x74, 0x8B), QColor(0xE2, 0xE8, 0xF0)));
        KChipButton chip(QStringLiteral("Obra"), kPlain);
        chip.setCheckedStyle(kChosen);
        chip.setDisabledStyle(locked);
        QCOMPARE(chip.sizeHint(), locked.sizeFor(QStringLiteral("Obra")));
        chip.resize(chip.sizeHint());
        chip.setChecked(true);
        QCOMPARE(groundOf(chip), kChosen.tone.bg);
        chip.setEnabled(false);
        QCOMPARE(chip.shownStyle().tone.bg, locked.tone.bg);
        QCOMPARE(groundOf(chip), locked.tone.bg);
        chip.setEnabled(true);
        QCOMPARE(groundOf(chip), kChosen.tone.bg);
    }

    void itDrawsItsOwnHoverLookInsteadOfTheKitsShade_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::newRow("idle") << false;
        QTest::newRow("under the pointer") << true;
    }
    void itDrawsItsOwnHoverLookInsteadOfTheKitsShade()
    {
        // A free time of the availability finder: bold times as the lead, the length after two
        // spaces, the add mark before them; under the pointer its ground and line deepen and
        // the kit lays no shade over it. Drawn as the finder drew it by hand.
        QFETCH(bool, hovered);
        const QString times = QStringLiteral("09:00–10:30");
        const QString length = QStringLiteral("  90min");
        const QIcon add = KIcons::named(QStringLiteral("add"), calpal::kFreeMark);
        KChipButton chip(length, calpal::freeSlotChip(false));
        chip.setLeadText(times);
        chip.setHoverStyle(calpal::freeSlotChip(true));
        chip.setChipIcon(add);
        const QFont bold = KKitStyle::font(14, QFont::Bold);
        const QFont plain = KKitStyle::font(14);
        const int timesWidth = QFontMetrics(bold).horizontalAdvance(times);
        const QSize size(
            12 + 16 + 6 + timesWidth + QFontMetrics(plain).horizontalAdvance(length) + 12, 34);
        QCOMPARE(chip.sizeHint(), size);
        chip.resize(size);
        chip.setAttribute(Qt::WA_UnderMouse, hovered);
        QCOMPARE(chip.shownStyle().tone.bg, hovered ? calpal::kFreeHover : calpal::kFreeIdle);

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            QColor line = calpal::kFree;
            line.setAlphaF(hovered ? 0.9 : 0.5);
            q.setPen(QPen(line, 1));
            q.setBrush(hovered ? calpal::kFreeHover : calpal::kFreeIdle);
            q.drawRoundedRect(QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                              KTheme::kRadiusSmall, KTheme::kRadiusSmall);
            add.paint(&q, QRect(12, (size.height() - 16) / 2, 16, 16));
            q.setFont(bold);
            q.setPen(calpal::kFreeMark);
            const int x = 12 + 16 + 6;
            q.drawText(QRect(x, 0, timesWidth + 1, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       times);
            q.setFont(plain);
            q.setPen(KTheme::kMuted);
            q.drawText(QRect(x + timesWidth, 0, size.width() - x - timesWidth, size.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, length);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        chip.render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(image, expected);
    }

    void itGrowsWithTheTextSize()
    {
        KChipButton chip(QStringLiteral("Pendentes"), kPlain);
        const QSize normal = chip.sizeHint();
        KTextScale::instance().set(1.3);
        QCOMPARE(chip.sizeHint(), kPlain.sizeFor(QStringLiteral("Pendentes")));
        QVERIFY(chip.sizeHint().width() > normal.width());
        QVERIFY(chip.sizeHint().height() > normal.height());
    }
};

QTEST_MAIN(TstChipButton)
#include "tst_chip_button.moc"
