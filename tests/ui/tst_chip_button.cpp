#include "manual_clock.h"
#include "test_support.h"

#include "screens/calendar/calendar_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/text_scale.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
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

    void itsOwnPressDarkensItInItsInk_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("idle") << false << false;
        QTest::newRow("under the pointer: no shade") << true << false;
        QTest::newRow("pressed") << true << true;
    }
    void itsOwnPressDarkensItInItsInk()
    {
        // A press of its own: the ground, the text's colour at 12 % over it, then the line and
        // the text; nothing under the pointer alone.
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        const QColor ink(0xB4, 0x23, 0x18);
        const QColor ground(0xFD, 0xEC, 0xEA);
        const QColor line(0xF0, 0x9A, 0x90);
        const KChipStyle style = kChip.withPadding(QMargins(12, 6, 12, 6))
                                     .withBorder()
                                     .withInset()
                                     .withTone({ink, ground, line});
        KChipButton chip(QStringLiteral("Excluir"), style);
        chip.setPressShade(0.12);
        chip.resize(chip.sizeHint());
        chip.setAttribute(Qt::WA_UnderMouse, hovered);
        chip.setDown(pressed);
        const QSize size = chip.size();

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter q(&expected);
            q.setRenderHint(QPainter::Antialiasing);
            const QRectF box = QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath pill;
            pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
            q.fillPath(pill, ground);
            if (pressed) {
                QColor shade = ink;
                shade.setAlphaF(0.12);
                q.fillPath(pill, shade);
            }
            q.setPen(QPen(line, 1));
            q.drawPath(pill);
            q.setFont(style.font());
            q.setPen(ink);
            q.drawText(QRect(12, 6, size.width() - 24, size.height() - 12),
                       Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Excluir"));
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        chip.render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(image, expected);
        chip.setDown(false);
    }

    void itsInkGlidesWhenItTurnsOnOrOff()
    {
        // Turned off while shown, its text and its drawn icon go from the plain look's colour
        // to the disabled one's over the glide's 200 ms; turned on half way, back from where
        // the colour was. The ground changes at once.
        const double motion = KMotion::factor();
        KMotion::setFactor(1);
        const auto restore = qScopeGuard([motion] { KMotion::setFactor(motion); });
        KManualClock clock;
        const KChipStyle locked =
            kChip.withTone(kToneOn(QColor(0xCB, 0xD5, 0xE1), QColor(0xF8, 0xFA, 0xFC)));
        KChipButton chip(QStringLiteral("Arquivar"), kPlain.withIcon(12, 4));
        chip.setDisabledStyle(locked.withIcon(12, 4));
        chip.setInkFade(200);
        QColor painted;
        chip.setIconPainter([&](QPainter &, const QRectF &, const QColor &ink) { painted = ink; });
        chip.resize(chip.sizeHint());
        chip.show();
        const auto inkNow = [&] {
            QImage image(chip.size(), QImage::Format_ARGB32_Premultiplied);
            chip.render(&image, {}, {}, QWidget::DrawChildren);
            return painted;
        };
        const QColor on = kPlain.tone.fg;
        const QColor off = locked.tone.fg;
        const auto between = [](const QColor &a, const QColor &b, const QColor &c, qreal share) {
            const auto near = [share](float from, float to, float now) {
                return std::abs(now - (from + (to - from) * float(share))) < 0.02;
            };
            return near(a.redF(), b.redF(), c.redF()) && near(a.greenF(), b.greenF(), c.greenF()) &&
                   near(a.blueF(), b.blueF(), c.blueF());
        };
        QCOMPARE(inkNow(), on);

        chip.setEnabled(false);
        QCOMPARE(groundOf(chip), locked.tone.bg);
        QCOMPARE(chip.shownInk(), on);
        clock.advance(std::chrono::milliseconds(96));
        QVERIFY(between(on, off, chip.shownInk(), 0.48));
        QCOMPARE(inkNow(), chip.shownInk());
        // Back on from the colour of the moment: as far from the plain one after 96 ms again.
        chip.setEnabled(true);
        const QColor turned = chip.shownInk();
        QVERIFY(between(on, off, turned, 0.48));
        clock.advance(std::chrono::milliseconds(96));
        QVERIFY(between(turned, on, chip.shownInk(), 0.48));
        clock.advance(std::chrono::milliseconds(112));
        QCOMPARE(chip.shownInk(), on);
        QCOMPARE(inkNow(), on);
        QCOMPARE(clock.activeTimers(), 0);

        // Hidden, or with animations off, it turns at once.
        chip.hide();
        chip.setEnabled(false);
        QCOMPARE(chip.shownInk(), off);
        chip.show();
        KMotion::setFactor(0);
        chip.setEnabled(true);
        QCOMPARE(chip.shownInk(), on);
        QCOMPARE(clock.activeTimers(), 0);
    }

    void aChipThatWrapsGrowsInHeightWhenNarrower()
    {
        // Its height follows its width (the taller of its looks'), and it asks for its whole
        // text as its least width: a layout narrows it through its height.
        const QString text = QStringLiteral("Mover para a pasta");
        const KChipStyle wraps = kPlain.withPadding(QMargins(12, 6, 12, 6)).withWordWrap();
        const KChipStyle locked = wraps.withPadding(QMargins(12, 9, 12, 9));
        KChipButton chip(text, wraps);
        QVERIFY(chip.hasHeightForWidth());
        chip.setDisabledStyle(locked);
        const int whole = wraps.sizeFor(text).width();
        QCOMPARE(chip.sizeHint(), QSize(whole, locked.heightFor(text, whole)));
        QCOMPARE(chip.minimumSizeHint(), chip.sizeHint());
        QCOMPARE(chip.heightForWidth(60), locked.heightFor(text, 60));
        QVERIFY(chip.heightForWidth(60) > chip.heightForWidth(whole));
        QVERIFY(!KChipButton(text, kPlain).hasHeightForWidth());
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
