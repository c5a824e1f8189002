/*
 * Builds the receiving page's small widgets, reads back their colours, sizes, texts and clicks,
 * and compares the key figure's tile pixel by pixel with a reference painter held in the anonymous
 * namespace. The reference functions share one table of measures, so the size answers and the
 * painting stay in step. Colour and text tests are driven by data rows whose columns carry both
 * the flags and the expected result. The environment is rebuilt around every test run. Widgets
 * that are not placed in it or given a parent are owned by the test through a unique pointer.
 */
#include "screen_test_env.h"

#include "screens/field_pages/field_style.h"
#include "screens/field_pages/receive_views.h"
#include "ui/image/image.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace area::field_pages;

namespace {

// The key figure's own painter and size answer before it was a stacked tile.
struct OldKpiMetrics {
    // The order of the fields matters, because oldKpiMetrics fills the struct by position: the
    // card's corner radius, the sides of the icon's box and of the icon, then the pixel sizes of
    // the value and the label.
    int radius;
    int box;
    int icon;
    qreal valuePx;
    qreal labelPx;
};

// Picks one of two sets of measures by width class. The primary flag changes nothing but the
// value's font size: 38 instead of 30 when wide, 27 instead of 22 when narrow.
OldKpiMetrics oldKpiMetrics(const ReceiveKpi::Data &data, bool narrow)
{
    if (narrow)
        return {14, 34, 18, data.primary ? 27.0 : 22.0, 11.5};
    return {18, 44, 22, data.primary ? 38.0 : 30.0, 13.0};
}

// Adds up padding, icon box, a gap of 12 and the widest text. A wide tile asks for 16 * 2 + 44 +
// 12 = 88 pixels plus the text, and for at least 32 + 44 = 76 pixels of height.
QSize oldKpiSizeHint(const ReceiveKpi::Data &data, bool narrow)
{
    const OldKpiMetrics m = oldKpiMetrics(data, narrow);
    const int pad = narrow ? 12 : 16;
    const QFontMetrics value(KKitStyle::font(m.valuePx, QFont::Black));
    const QFontMetrics label(KKitStyle::font(m.labelPx, QFont::DemiBold));
    const QFontMetrics sub(KKitStyle::font(m.labelPx * 0.85, QFont::Normal));
    // The value's line counts as its pixel size rounded up, not as the font's line height.
    // oldKpiPaint uses the same sum for its column, so a change here must be made there too or the
    // text no longer sits centred in the hinted height.
    int column = int(std::ceil(m.valuePx)) + 2 + label.height();
    if (!data.subLabel.isEmpty())
        column += 2 + sub.height();
    // An empty sub-label has no advance, so it can take part in the maximum without a check. At
    // the hinted width the painter's text width equals this value, and the widest line fits
    // without an ellipsis.
    const int textWidth =
        std::max({value.horizontalAdvance(QString::number(data.value)),
                  label.horizontalAdvance(data.label), sub.horizontalAdvance(data.subLabel)});
    return {pad * 2 + m.box + 12 + textWidth, pad * 2 + std::max(m.box, column)};
}

// The text may shrink to the width of one icon box: a narrow tile comes to 24 + 34 + 12 + 34 = 104
// pixels and a wide one to 132. The height does not shrink, since it is taken from the size hint.
QSize oldKpiMinimumSizeHint(const ReceiveKpi::Data &data, bool narrow)
{
    const OldKpiMetrics m = oldKpiMetrics(data, narrow);
    const int pad = narrow ? 12 : 16;
    return {pad * 2 + m.box + 12 + m.box, oldKpiSizeHint(data, narrow).height()};
}

// Paints back to front: the card with its outline, the icon's box, the icon, then the text lines.
// The size is a parameter and not the hint, so that stretched and cut tiles can be drawn too.
void oldKpiPaint(QPainter &p, const QSize &size, const ReceiveKpi::Data &data, bool narrow)
{
    const OldKpiMetrics m = oldKpiMetrics(data, narrow);
    const int pad = narrow ? 12 : 16;
    // An explicit value colour beats the primary flag, which in turn decides between blue and the
    // dark neutral ink.
    const QColor valueInk =
        data.valueColor ? *data.valueColor : (data.primary ? KTone::kBlue700 : KTone::kSlate900);
    // The icon falls back first to the value's colour and then to blue. The primary flag plays no
    // part, so a plain tile has a dark value beside a blue icon.
    const QColor iconInk =
        data.iconColor ? *data.iconColor : data.valueColor.value_or(KTone::kBlue700);
    const QColor border = data.selected ? KTone::kBlue600 : KTone::kSlate200;
    const qreal line = data.selected ? 1.5 : 1;
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the card is inset by half the line width. With the selected
    // outline of 1.5 that is 0.75 on each side, which keeps the whole stroke inside the image.
    const QRectF card =
        QRectF(QPointF(), QSizeF(size)).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(border, line));
    p.setBrush(KTone::kWhite);
    p.drawRoundedRect(card, m.radius, m.radius);

    const QRect box(pad, (size.height() - m.box) / 2, m.box, m.box);
    p.setPen(Qt::NoPen);
    p.setBrush(data.boxColor.value_or(KTone::kBlue50));
    p.drawRoundedRect(QRectF(box), 10, 10);
    // QRect::center() rounds down for an even side, and the added 1 makes up for it. For a wide
    // tile the box spans 16 to 59 and its centre is 37, so the icon starts at 37 - 11 + 1 = 27 and
    // ends at 48, leaving 11 pixels on both sides.
    const QRect icon(box.center().x() - m.icon / 2 + 1, box.center().y() - m.icon / 2 + 1, m.icon,
                     m.icon);
    KIcons::named(data.icon, iconInk).paint(&p, icon);

    // QRect::right() is the last pixel inside the box, hence the extra 1 before the gap of 12. The
    // text starts at 72 in a wide tile and at 58 in a narrow one.
    const int left = box.right() + 1 + 12;
    // A tile smaller than its padding and box would give a negative width, so the text width stops
    // at zero.
    const int width = std::max(0, size.width() - left - pad);
    const QFont valueFont = KKitStyle::font(m.valuePx, QFont::Black);
    const QFont labelFont = KKitStyle::font(m.labelPx, QFont::DemiBold);
    const QFont subFont = KKitStyle::font(m.labelPx * 0.85, QFont::Normal);
    const int valueHeight = int(std::ceil(m.valuePx));
    const int labelHeight = QFontMetrics(labelFont).height();
    const int subHeight = data.subLabel.isEmpty() ? 0 : QFontMetrics(subFont).height();
    int column = valueHeight + 2 + labelHeight;
    if (subHeight > 0)
        column += 2 + subHeight;
    // The text column is centred as one block, so a tile without a sub-label has its value and
    // label lower than one with it.
    int y = (size.height() - column) / 2;
    p.setFont(valueFont);
    p.setPen(valueInk);
    p.drawText(
        QRect(left, y, width, valueHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(valueFont).elidedText(QString::number(data.value), Qt::ElideRight, width));
    y += valueHeight + 2;
    p.setFont(labelFont);
    p.setPen(KTone::kSlate700);
    p.drawText(QRect(left, y, width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(data.label, Qt::ElideRight, width));
    if (subHeight > 0) {
        y += labelHeight + 2;
        p.setFont(subFont);
        p.setPen(KTone::kSlate500);
        p.drawText(QRect(left, y, width, subHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(subFont).elidedText(data.subLabel, Qt::ElideRight, width));
    }
}

} // namespace

/// The receiving page's small views: the chip's tones and its inert form, the pill's tones, the
/// icon button's count, the person line's dash and initial, the key figure's inks, its
/// selection and its picture against its own painter's before it was a stacked tile.
class TstReceiveViews : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private slots:
    // QtTest calls init and cleanup around every data row as well as every plain test, so no
    // widget or window state passes from one row to the next.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    // The alarm shows its red only on a selected chip. The last row sets the alarm without the
    // selection and expects the neutral ink, a lighter icon and a white ground.
    void chipTones_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("border");
        QTest::newRow("selected alarm") << true << true << QColor(u"#B91C1C") << QColor(u"#B91C1C")
                                        << QColor(u"#FEF2F2") << QColor(u"#FECACA");
        QTest::newRow("selected") << true << false << QColor(u"#1D4ED8") << QColor(u"#1D4ED8")
                                  << QColor(u"#EFF6FF") << QColor(u"#BFDBFE");
        QTest::newRow("alarm only") << false << true << QColor(u"#334155") << QColor(u"#94A3B8")
                                    << QColor(u"#FFFFFF") << QColor(u"#E2E8F0");
    }
    // Compares the style functions and the finished chip with the same expected colours, so the
    // chip cannot drift from the functions unnoticed. The chip has an action here, which is why
    // full opacity is expected.
    void chipTones()
    {
        QFETCH(bool, selected);
        QFETCH(bool, alarm);
        QFETCH(QColor, ink);
        QFETCH(QColor, icon);
        QFETCH(QColor, ground);
        QFETCH(QColor, border);
        auto *chip = receiveChip(QStringLiteral("Late"), selected, alarm, false,
                                 QStringLiteral("warning"), [] {});
        // The chip is made without a parent and never placed in the window, so the test has to
        // delete it itself.
        const std::unique_ptr<KChipButton> owned(chip);
        const KToneColors tone = field_style::receiveChipTone(selected, alarm);
        QCOMPARE(tone.fg, ink);
        QCOMPARE(field_style::receiveChipIconInk(selected, alarm), icon);
        QCOMPARE(tone.bg, ground);
        QCOMPARE(tone.line, border);
        QCOMPARE(chip->chipStyle().tone.fg, ink);
        QCOMPARE(chip->chipStyle().tone.bg, ground);
        QCOMPARE(chip->chipStyle().tone.line, border);
        QCOMPARE(chip->chipStyle().opacity, 1.0);
        QCOMPARE(chip->sizeHint().height(), field_style::kReceiveChipHeight);
    }

    void chipWithoutActionIsInert()
    {
        auto *row = new QWidget;
        int taps = 0;
        // An empty callback is what makes a chip inert: it is dimmed, not tappable, and a click on
        // it must leave the counter alone. The fourth argument is true here, and the compact
        // height is expected in return.
        auto *inert = receiveChip(QStringLiteral("Mine"), false, false, true, {}, {}, row);
        auto *live = receiveChip(
            QStringLiteral("All"), true, false, true, {}, [&taps] { ++taps; }, row);
        live->move(0, 40);
        m_env->place(row);
        QCOMPARE(inert->chipStyle().opacity, field_style::kReceiveChipInertOpacity);
        QVERIFY(!inert->isTappable());
        QCOMPARE(inert->sizeHint().height(), field_style::kReceiveChipCompactHeight);
        QTest::mouseClick(inert, Qt::LeftButton);
        QTest::mouseClick(live, Qt::LeftButton);
        // Both chips were clicked, so a count of exactly one shows that the live chip answered and
        // that the inert one did not.
        QCOMPARE(taps, 1);
        QCOMPARE(live->accessibleName(), QStringLiteral("All"));
    }

    void pillTones_data()
    {
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("shaded");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("border");
        // With all three flags set the alarm's red must win over the muted and the shaded look.
        QTest::newRow("alarm wins") << true << true << true << QColor(u"#B91C1C")
                                    << QColor(u"#FEF2F2") << QColor(u"#FECACA");
        QTest::newRow("muted shaded") << false << true << true << QColor(u"#64748B")
                                      << QColor(u"#F1F5F9") << QColor(u"#E2E8F0");
        QTest::newRow("plain") << false << false << false << QColor(u"#334155")
                               << QColor(u"#F8FAFC") << QColor(u"#E2E8F0");
    }
    void pillTones()
    {
        QFETCH(bool, alarm);
        QFETCH(bool, muted);
        QFETCH(bool, shaded);
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(QColor, border);
        const std::unique_ptr<KChipLabel> pill(
            receivePill(QStringLiteral("event"), QStringLiteral("12/03"), alarm, muted, shaded));
        QCOMPARE(pill->chipStyle().tone.fg, ink);
        QCOMPARE(pill->chipStyle().tone.bg, ground);
        QCOMPARE(pill->chipStyle().tone.line, border);
        QVERIFY(pill->chipStyle().border);
        QCOMPARE(pill->sizeHint().height(), field_style::kReceivePillHeight);
    }

    void iconButtonCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        // A count of zero is treated as no count: nothing is drawn for it and the accessible name
        // stays the bare tooltip text.
        QTest::newRow("none") << 0 << QString() << "Photos";
        QTest::newRow("three") << 3 << "3"
                               << "Photos 3";
    }
    void iconButtonCount()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        int taps = 0;
        auto *button = new ReceiveIconButton(
            QStringLiteral("photo_library"), QStringLiteral("Photos"), [&taps] { ++taps; }, count);
        m_env->place(button);
        QCOMPARE(button->countText(), shown);
        QCOMPARE(button->toolTip(), QStringLiteral("Photos"));
        QCOMPARE(button->accessibleName(), name);
        QCOMPARE(button->sizeHint().height(), ReceiveIconButton::kSide);
        QVERIFY(button->sizeHint().width() >= ReceiveIconButton::kSide);
        // Compares two conditions, so it holds in both directions. At a count of 3 the button must
        // be wider than its side, and at 0, together with the check above, it must be exactly
        // square.
        QCOMPARE(button->sizeHint().width() > ReceiveIconButton::kSide, count > 0);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() / 2, button->height() / 2));
        QCOMPARE(taps, 1);
    }

    void person_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("initial");
        // A missing name shows a dash, and neither an initial nor a photo nor a tooltip goes with
        // it.
        QTest::newRow("nobody") << QString() << QString() << "—" << QString();
        QTest::newRow("accented") << "Édouard" << QString() << "Édouard"
                                  << "É";
        // Here the accented letter is two code units, E and U+0301. The initial has to keep both,
        // since taking the first unit alone would drop the accent.
        QTest::newRow("combining") << QStringLiteral("E\u0301douard") << QString()
                                   << QStringLiteral("E\u0301douard") << QStringLiteral("E\u0301");
        // The initial is still "A" in this row because initialOf works from the name alone.
        // Whether the letter is shown is a separate question, checked through the child widget.
        QTest::newRow("photo") << "Ana Souza"
                               << "/uploads/staff/ana.jpg"
                               << "Ana Souza"
                               << "A";
    }
    void person()
    {
        QFETCH(QString, name);
        QFETCH(QString, photo);
        QFETCH(QString, shown);
        QFETCH(QString, initial);
        auto *person = new ReceivePerson(false, name, photo, QStringLiteral("Receiver"), 28);
        m_env->place(person);
        QCOMPARE(person->shownName(), shown);
        QCOMPARE(ReceivePerson::initialOf(name), initial);
        QCOMPARE(person->findChild<QLabel *>(QStringLiteral("receive-person-name"))->text(), shown);
        auto *letter = person->findChild<QWidget *>(QStringLiteral("receive-person-initial"));
        // A named person gets either the letter or the photo, never both, and an unnamed one gets
        // neither. The two comparisons fix this for every row.
        QCOMPARE(letter != nullptr, !name.isEmpty() && photo.isEmpty());
        QCOMPARE(person->photo() != nullptr, !name.isEmpty() && !photo.isEmpty());
        QCOMPARE(person->toolTip(), name.isEmpty() ? QString() : QStringLiteral("Receiver"));
    }

    void kpiInksAndSelection()
    {
        ReceiveKpi::Data data;
        data.icon = QStringLiteral("inventory_2");
        data.value = 12;
        data.label = QStringLiteral("Waiting");
        data.primary = true;
        int taps = 0;
        KKpiTile *tile = ReceiveKpi::tile(data, [&taps] { ++taps; });
        m_env->place(tile);
        // The tile is what gets placed and clicked, while of() leads from it to the ReceiveKpi
        // that answers for inks and border.
        ReceiveKpi *kpi = ReceiveKpi::of(tile);
        QVERIFY(kpi);
        QCOMPARE(kpi->valueInk(), QColor(u"#1D4ED8"));
        QCOMPARE(kpi->iconInk(), QColor(u"#1D4ED8"));
        QCOMPARE(kpi->borderColor(), QColor(u"#E2E8F0"));
        QCOMPARE(kpi->borderWidth(), 1.0);
        QCOMPARE(tile->accessibleName(), QStringLiteral("12 Waiting"));
        kpi->setSelected(true);
        // The new border is compared right after the call, without waiting, so this test needs a
        // motion factor that does not animate. The tile's own stack is compared as well, since
        // that is what is drawn.
        QCOMPARE(kpi->borderColor(), QColor(u"#2563EB"));
        QCOMPARE(kpi->borderWidth(), 1.5);
        QCOMPARE(tile->shownStack().line, QColor(u"#2563EB"));
        QCOMPARE(tile->shownStack().lineWidth, 1.5);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() / 2));
        QCOMPARE(taps, 1);

        data.primary = false;
        // A value colour without an icon colour must reach both the value and the icon.
        data.valueColor = QColor(u"#B91C1C");
        const std::unique_ptr<KKpiTile> own(ReceiveKpi::tile(data, {}));
        QCOMPARE(ReceiveKpi::of(own.get())->valueInk(), QColor(u"#B91C1C"));
        QCOMPARE(ReceiveKpi::of(own.get())->iconInk(), QColor(u"#B91C1C"));
        data.valueColor.reset();
        const std::unique_ptr<KKpiTile> plain(ReceiveKpi::tile(data, {}));
        QCOMPARE(ReceiveKpi::of(plain.get())->valueInk(), QColor(u"#0F172A"));
        QLabel other;
        // A widget that carries no key figure gives null, so callers can probe an arbitrary
        // widget.
        QCOMPARE(ReceiveKpi::of(&other), nullptr);
    }

    void kpiAnimatesItsSelection()
    {
        KMotion::setFactor(1);
        ReceiveKpi::Data data;
        data.value = 3;
        KKpiTile *tile = ReceiveKpi::tile(data, {});
        m_env->place(tile);
        ReceiveKpi *kpi = ReceiveKpi::of(tile);
        kpi->setSelected(true);
        // Read before the event loop runs again, while the outline is still on its way from 1 to
        // 1.5. An immediate jump would fail here.
        QVERIFY(kpi->borderWidth() < 1.5);
        QVERIFY(kWaitFor([&] { return kpi->borderWidth() == 1.5; }));
        // The factor is a static setting that does not belong to m_env, so cleanup would not undo
        // it. Tests that read a final state at once rely on it being back at 0.
        KMotion::setFactor(0);
    }

    void kpiPaintsAsItsOwnPainterDid_data()
    {
        // The window's width chooses the narrow or the wide measures. The last column is the
        // tile's own width, where 0 means the hinted width, 320 and 230 stretch the tile, and 150
        // and 120 force an ellipsis.
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("subLabel");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("toned");
        QTest::addColumn<int>("width");
        const QString waiting = QStringLiteral("Waiting");
        const QString orders = QStringLiteral("3 orders");
        const QString longLabel = QStringLiteral("Arrivals without an expected date of delivery");
        QTest::newRow("wide primary with sub-label")
            << 1000 << true << waiting << orders << false << false << 0;
        QTest::newRow("wide selected, toned")
            << 1000 << false << waiting << QString() << true << true << 0;
        QTest::newRow("wide, stretched")
            << 1000 << false << waiting << orders << false << false << 320;
        QTest::newRow("wide, label cut")
            << 1000 << false << longLabel << orders << true << false << 150;
        QTest::newRow("narrow primary with sub-label")
            << 500 << true << waiting << orders << false << false << 0;
        QTest::newRow("narrow selected, toned, stretched")
            << 500 << false << waiting << QString() << true << true << 230;
        QTest::newRow("narrow, label cut")
            << 500 << true << longLabel << QString() << false << true << 120;
    }
    void kpiPaintsAsItsOwnPainterDid()
    {
        QFETCH(int, window);
        QFETCH(bool, primary);
        QFETCH(QString, label);
        QFETCH(QString, subLabel);
        QFETCH(bool, selected);
        QFETCH(bool, toned);
        QFETCH(int, width);
        ReceiveKpi::Data data;
        data.icon = QStringLiteral("local_shipping");
        data.value = 1234;
        data.label = label;
        data.subLabel = subLabel;
        data.primary = primary;
        data.selected = selected;
        if (toned) {
            data.valueColor = KTone::kRed600;
            data.boxColor = KTone::kRed50;
            data.iconColor = KTone::kSlate500;
        }
        QWidget host;
        host.resize(window, 400);
        // The tile is a child of the host, which is never shown and deletes the tile when the test
        // returns. The host is resized first, because its width stands for the window that decides
        // between narrow and wide.
        KKpiTile *tile = ReceiveKpi::tile(data, {}, &host);
        // Repeats the tile's breakpoint for the reference functions: 500 is narrow and 1000 is
        // wide.
        const bool narrow = window < 640;
        const QSize asked = oldKpiSizeHint(data, narrow);
        QCOMPARE(tile->sizeHint(), asked);
        QCOMPARE(tile->minimumSizeHint(), oldKpiMinimumSizeHint(data, narrow));
        QCOMPARE(tile->accessibleName(), QStringLiteral("1234 ") + label);
        QCOMPARE(tile->toolTip(), subLabel);
        const QSize size = width > 0 ? QSize(width, asked.height()) : asked;
        tile->resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Both images start from the same white, so the
        // corners outside the rounded card compare equal.
        shown.fill(Qt::white);
        QImage expected = shown;
        // DrawChildren without DrawWindowBackground keeps the widget's background off the image,
        // leaving the white fill behind the card as in the reference.
        tile->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        {
            // The inner scope ends the painter before the image is compared.
            QPainter p(&expected);
            oldKpiPaint(p, size, data, narrow);
        }
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TstReceiveViews)
#include "tst_receive_views.moc"
