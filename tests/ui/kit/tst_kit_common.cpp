/*
 * Exercises the shared widgets of the kit the way a user meets them: they are built, shown where
 * visibility or clicks matter, driven by mouse and keys, and then read back through texts, signals
 * or grabbed pixels. Links the widgets open are caught by a recorder registered as the desktop's
 * URL handler, so a click can be checked by the address it produced. Language, text scale and
 * motion are settings of the whole process and outlive a single test. The language and the
 * recorded links are therefore reset before each test, and the test of the text scale puts its own
 * change back.
 */
#include "kit_test_util.h"
#include "l10n/s.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

/// Receives what the program hands to the desktop's URL handlers.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot taking one QUrl, and a new
    // name must also go into initTestCase().
    void handle(const QUrl &url) { urls.append(url); }
};

class TstKitCommon : public QObject {
    Q_OBJECT
private:
    // The registered handlers point to this object, so it has to live as long as the tests that
    // click links. As a member it does.
    UrlRecorder m_recorder;

private slots:
    void initTestCase()
    {
        // With these schemes handled here, clicking a call, mail or web button starts no desktop
        // program and QDesktopServices::openUrl() ends up in the recorder.
        for (const char *scheme : {"http", "https", "tel", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "handle");
    }
    void init()
    {
        // Runs before each test and each data row, so a count of recorded links refers to the
        // current row alone.
        m_recorder.urls.clear();
        // A failed check leaves its test at once, before the line that would put the language
        // back. Setting it here keeps one failure from spreading to the tests after it.
        S::setLang(QStringLiteral("en"));
    }

    void theBackButtonIsAnnouncedAsBack_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en"
                            << "Back";
        QTest::newRow("pt") << "pt"
                            << "Voltar";
        QTest::newRow("jp") << "jp"
                            << "戻る";
    }
    void theBackButtonIsAnnouncedAsBack()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        // The language is set before the button is made, so the button is built in it.
        S::setLang(lang);
        QWidget page;
        QToolButton *back = kBackButton(&page, QStringLiteral("x-back"), &page);
        QCOMPARE(back->accessibleName(), name);
        S::setLang(QStringLiteral("en"));
    }

    // An outlined button draws its label as the painter draws the label cut to the button: whole
    // where the button holds it, with an ellipsis where it does not, at every width around the
    // label's own and after the label changes.
    void anOutlinedButtonDrawsItsLabelAsTheCutLeavesIt_data()
    {
        QTest::addColumn<QString>("label");
        // The second label goes to the same button. It is longer than the first in the English row
        // and shorter in the Portuguese one, so both growing and shrinking are covered.
        QTest::addColumn<QString>("next");
        QTest::newRow("en") << "Time clock"
                            << "Open BRISEL in the browser";
        QTest::newRow("pt") << "Relatórios"
                            << "Ponto";
        QTest::newRow("jp") << "勤怠管理"
                            << "レポート一覧を開く";
        QTest::newRow("symbols") << "Staff → 42%"
                                 << "W · y";
    }
    void anOutlinedButtonDrawsItsLabelAsTheCutLeavesIt()
    {
        QFETCH(QString, label);
        QFETCH(QString, next);
        KOutlineButton button(QIcon(), label, false);
        const QFont font = KKitStyle::font(kit_type::kInlineFontPx, QFont::DemiBold);
        for (const QString &shown : {label, next}) {
            button.setText(shown);
            const QFontMetrics fm(font);
            // The hint is the text's advance plus 60 px, even though the button was given an empty
            // icon. A label with an advance of 70 px asks for 130.
            QCOMPARE(button.sizeHint().width(), fm.horizontalAdvance(shown) + 20 + 8 + 32);
            const int own = button.sizeHint().width();
            // At the hint's own width and 1 or 2 px below it the label still fits whole: a width
            // of hint - 2 leaves the advance + 2 px for a text that needs the advance + 1. At 64
            // only 8 px are left, which forces the cut.
            for (const int width : {own + 9, own, own - 1, own - 2, 90, 64}) {
                button.resize(width, 48);
                QImage drawn(button.size(), QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::white);
                // Without DrawWindowBackground the white fill stays wherever the button itself
                // paints nothing, such as outside the rounded corners. The expected picture starts
                // from the same white.
                button.render(&drawn, {}, {}, QWidget::DrawChildren);
                QImage expected(button.size(), QImage::Format_ARGB32_Premultiplied);
                expected.fill(Qt::white);
                {
                    // The block ends the painter before the picture is compared. Since the
                    // comparison is exact to the pixel, render hint, font, pen and the order of
                    // fill before outline must all match what the button does.
                    QPainter p(&expected);
                    p.setRenderHint(QPainter::Antialiasing);
                    const QPainterPath shape = KKitStyle::roundedPath(QRectF(button.rect()), 11);
                    p.fillPath(shape, KTheme::kSurface);
                    p.strokePath(shape, QPen(KTheme::kLine, 1));
                    // The text gets one pixel more than its advance where there is room, otherwise
                    // what is left after 56 px. With an advance of 70, a width of 130 gives
                    // min(71, 74) = 71 and no cut, while a width of 90 gives 34 and an ellipsis.
                    const int textWidth = qMin(fm.horizontalAdvance(shown) + 1, width - 56);
                    p.setFont(font);
                    p.setPen(KTheme::kPrimary);
                    // The 28 px before the text and the text itself are centred as one group: at
                    // width 130 with 71 px of text, the integer division (130 - 28 - 71) / 2 gives
                    // 15 and the text starts at x 43.
                    p.drawText(QRect((width - 28 - textWidth) / 2 + 28, 0, textWidth, 48),
                               Qt::AlignVCenter | Qt::AlignLeft,
                               fm.elidedText(shown, Qt::ElideRight, textWidth));
                }
                QCOMPARE(drawn, expected);
            }
        }
    }

    void accentCardRepaintsAStripAsItPaintsWhole_data()
    {
        QTest::addColumn<bool>("accent");
        QTest::addColumn<QRect>("strip");
        // The strips are chosen for a card of 360 x 1600 px: full rows, a single row, both ends
        // with their rounded corners (1570 + 30 reaches the bottom edge exactly), the left edge
        // alone and a patch that touches no edge.
        for (const bool accent : {false, true}) {
            const char *kind = accent ? "accent " : "plain ";
            QTest::addRow("%smiddle", kind) << accent << QRect(0, 700, 360, 120);
            QTest::addRow("%sone row", kind) << accent << QRect(0, 901, 360, 1);
            QTest::addRow("%stop corner", kind) << accent << QRect(0, 0, 360, 40);
            QTest::addRow("%sbottom corner", kind) << accent << QRect(0, 1570, 360, 30);
            QTest::addRow("%sleft edge", kind) << accent << QRect(0, 300, 30, 500);
            QTest::addRow("%sinside", kind) << accent << QRect(60, 400, 100, 90);
        }
    }
    void accentCardRepaintsAStripAsItPaintsWhole()
    {
        QFETCH(bool, accent);
        QFETCH(QRect, strip);
        auto *body = new QWidget;
        body->setFixedHeight(1500);
        KAccentCard card(body, accent ? std::optional<QColor>(KTheme::kPrimary) : std::nullopt);
        card.setFixedSize(360, 1600);
        const QImage whole = card.grab().toImage();
        QImage part = whole.copy();
        {
            // The strip is painted over with magenta, a colour that shows up as a difference
            // wherever the repaint misses a pixel. The painter must be gone before render() opens
            // its own on the same image.
            QPainter blank(&part);
            blank.fillRect(strip, Qt::magenta);
        }
        // render() puts the top left of the region at the given offset, so the strip's own corner
        // is passed to land it where it was cut out. Without it, the strip at y 700 would be drawn
        // at the top of the image.
        card.render(&part, strip.topLeft(), QRegion(strip));
        QCOMPARE(part, whole);
    }

    void searchFieldReportsTypingClearAndEnter()
    {
        KSearchField field(QStringLiteral("Search"));
        // The field has to be on screen: an action's widget and the keyboard focus need a shown
        // window.
        QVERIFY(kShowAt(&field, 300, 36));
        field.setFocus();
        QSignalSpy changed(&field, &KSearchField::changed);
        QSignalSpy submitted(&field, &KSearchField::submitted);
        QVERIFY(!field.clearAction()->isVisible());
        QTest::keyClicks(&field, QStringLiteral("ab"));
        // Each key reports the whole text so far, not the single letter.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).first().toString(), QStringLiteral("a"));
        QCOMPARE(changed.at(1).first().toString(), QStringLiteral("ab"));
        QVERIFY(field.clearAction()->isVisible());
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.at(0).first().toString(), QStringLiteral("ab"));
        // Clearing submits the empty text at once, so that a search can be reset without Enter,
        // but does not report it as typing: the count of changed stays at 2 further down.
        field.clearAction()->trigger();
        QCOMPARE(field.text(), QString());
        QCOMPARE(submitted.size(), 2);
        QCOMPARE(submitted.at(1).first().toString(), QString());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!field.clearAction()->isVisible());
    }

    void contactActionsOpenHandlers()
    {
        KContactActions actions(QStringLiteral("(+81) 3-1234-5678"),
                                QStringLiteral("ana@example.test"),
                                QStringLiteral("1-2 Chiyoda, Tokyo"));
        QVERIFY(kShowAt(&actions, 420, 80));
        const auto buttons = actions.buttons();
        QCOMPARE(buttons.size(), 3);
        // The clicks go through the buttons in their order, phone, mail, map, and the recorder
        // keeps that order, so the index of a link below is the index of its button.
        for (QAbstractButton *b : buttons)
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_recorder.urls.size(), 3);
        // Brackets, spaces and hyphens are dropped from the number and the leading plus is kept.
        QCOMPARE(m_recorder.urls.at(0).toString(), QStringLiteral("tel:+81312345678"));
        QCOMPARE(m_recorder.urls.at(1).toString(), QStringLiteral("mailto:ana@example.test"));
        // The default form of toString() would show the %20 as a space again. The fully encoded
        // form lets the test see that the address was escaped for the query.
        QCOMPARE(m_recorder.urls.at(2).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://maps.brisel.test/maps/search/"
                                "?api=1&query=1-2%20Chiyoda%2C%20Tokyo"));
        // The buttons share the row equally.
        QVERIFY(qAbs(buttons.at(0)->width() - buttons.at(2)->width()) <= 1);
        QVERIFY(buttons.at(0)->height() >= 56);
    }

    void contactLabelsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("en") << "en" << QStringList{"Call", "Email", "Map"};
        QTest::newRow("jp") << "jp" << QStringList{"電話", "メール", "地図"};
        QTest::newRow("es") << "es" << QStringList{"Llamar", "Correo electrónico", "Mapa"};
    }
    void contactLabelsFollowTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, labels);
        S::setLang(lang);
        KContactActions actions(QStringLiteral("1"), QStringLiteral("a@b"), QStringLiteral("x"));
        QStringList shown;
        for (QAbstractButton *b : actions.buttons())
            shown.append(b->text());
        QCOMPARE(shown, labels);
        S::setLang(QStringLiteral("en"));
    }

    void contactActionsEdgeCases()
    {
        // A phone text without a digit still gets its button, but clicking it opens nothing. A
        // mail address of spaces and an empty address get no button at all.
        KContactActions phoneOnly(QStringLiteral("abc"), QStringLiteral(" "), QString());
        QVERIFY(kShowAt(&phoneOnly, 420, 80));
        QCOMPARE(phoneOnly.buttons().size(), 1);
        QTest::mouseClick(phoneOnly.buttons().first(), Qt::LeftButton);
        QVERIFY(m_recorder.urls.isEmpty());

        KContactActions nothing(QString(), QStringLiteral("  "), QString());
        QCOMPARE(nothing.buttons().size(), 0);
        // With no button to show, the row hides itself instead of leaving an empty gap.
        QVERIFY(nothing.isHidden());
    }

    void infoSectionDropsBlankRows()
    {
        QWidget host;
        auto *blankOnly = new KInfoSection(QStringLiteral("Title"),
                                           {new KInfoRow(QStringLiteral("A"), QStringLiteral("  ")),
                                            new KInfoRow(QStringLiteral("B"), QString())},
                                           &host);
        auto *mixed = new KInfoSection(QStringLiteral("Title"),
                                       {new KInfoRow(QStringLiteral("A"), QStringLiteral(" ")),
                                        new KInfoRow(QStringLiteral("B"), QStringLiteral("x"))},
                                       &host);
        // A child of a window that is not shown is never visible, so without this the check on the
        // blank section would pass for the wrong reason.
        QVERIFY(kShowAt(&host, 400, 300));
        QVERIFY(!blankOnly->isVisible());
        QVERIFY(!blankOnly->isShown());
        QVERIFY(mixed->isVisible());
        // The blank row is gone from the section, not just hidden: findChildren() would still
        // return a hidden one.
        QCOMPARE(mixed->findChildren<KInfoRow *>().size(), 1);
    }

    void openWebButton_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("offered");
        QTest::newRow("trusted") << "https://app.brisel.test/x" << true;
        // Spaces around the address are trimmed, and scheme and host are compared without regard
        // to case. A subdomain counts as well.
        QTest::newRow("trusted, spaces and capitals") << " HTTP://Sub.BRISEL.test/ " << true;
        QTest::newRow("ftp") << "ftp://brisel.test/" << false;
        // Without a scheme, QUrl reads the whole text as a path and there is no host to compare.
        QTest::newRow("no scheme") << "brisel.test/x" << false;
        // The host ends in the right letters but not at a dot, so a plain comparison of endings
        // would accept it.
        QTest::newRow("look-alike") << "https://evilbrisel.test/" << false;
    }
    void openWebButton()
    {
        QFETCH(QString, url);
        QFETCH(bool, offered);
        QWidget host;
        auto *button = new KOpenWebButton(url, &host);
        QVERIFY(kShowAt(&host, 400, 100));
        QCOMPARE(button->isVisible(), offered);
        QCOMPARE(button->isOffered(), offered);
        if (offered) {
            QTest::mouseClick(button->button(), Qt::LeftButton);
            QCOMPARE(m_recorder.urls.size(), 1);
            // QUrl lower-cases the host, so "Sub.BRISEL.test" becomes "sub.brisel.test" on both
            // sides. The text is trimmed here as the button does it.
            QCOMPARE(m_recorder.urls.first().host(), QUrl(url.trimmed()).host());
        }
    }

    void countBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // A count of 0 gives an empty text and no paint; 99 is the last number written out, and
        // from 100 on the badge reads "99+".
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("99") << 99 << QStringLiteral("99");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
    }
    void countBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QWidget host;
        auto *badge = kCountBadge(count, QColor(0xDC, 0x26, 0x26), &host);
        QVERIFY(kShowAt(&host, 100, 40));
        QCOMPARE(badge->text(), text);
        const QImage image = host.grab().toImage();
        // Only pixels of exactly this red count, so smoothed edges are left out, but the solid
        // part of a drawn badge is enough to be above 0.
        const int red = kCountColor(image, image.rect(), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(red > 0, !text.isEmpty());
        if (!text.isEmpty())
            QVERIFY(badge->width() >= 22);
    }

    void kitIconsAreShipped()
    {
        // The name doubles as the failure message, so a failed run tells which icon is absent.
        for (const char *name : {"lock", "wifi_off", "error_outline", "refresh", "call",
                                 "mail_outline", "map", "open_in_new"})
            QVERIFY2(QFile::exists(KIcons::path(QString::fromLatin1(name))), name);
    }

    void labelsFollowTheTextScale()
    {
        KKitLabel label(QStringLiteral("x"), 20, QFont::Bold, Qt::black);
        QCOMPARE(label.font().pixelSize(), 20);
        // The label already exists when the scale changes and has to follow by itself: 20 px times
        // 1.3 is 26.
        KTheme::apply(QStringLiteral("en"), 1.3);
        QCOMPARE(label.font().pixelSize(), 26);
        KTheme::apply(QStringLiteral("en"), 1.0);
        QCOMPARE(label.font().pixelSize(), 20);
    }

    void toneFill_data()
    {
        QTest::addColumn<QString>("bg");
        QTest::addColumn<QColor>("fill");
        // Eight digits are read with the alpha in front, so 80 is an alpha of 128 and FF0000 the
        // red.
        QTest::newRow("alpha first") << "#80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("css") << "#00ff00" << QColor(0, 255, 0);
        // A text that is no colour falls back to the second argument, thinned to an alpha of about
        // 31.
        QTest::newRow("unreadable") << "nope" << QColor(0, 0, 255, 31);
    }
    void toneFill()
    {
        QFETCH(QString, bg);
        QFETCH(QColor, fill);
        const QColor got = kToneFill(bg, QColor(0, 0, 255));
        // rgb() reports the colour as opaque, so the alpha is compared on its own, with a
        // tolerance of 1 for rounding.
        QCOMPARE(got.rgb(), fill.rgb());
        QVERIFY(qAbs(got.alpha() - fill.alpha()) <= 1);
    }

    // A card and a box section: their own frame, keyed by name, in the roles' colours; a field
    // row shows its texts plainly and a dash for a blank value.
    void sections()
    {
        QWidget host;
        const KSection card = kCardSection(QStringLiteral("demo-card"), &host);
        QCOMPARE(card.frame->objectName(), QStringLiteral("demo-card"));
        QCOMPARE(card.frame->layout(), card.column);
        // The selector names the frame, which keeps the sheet from also styling QFrames inside it,
        // labels included. The object name must therefore match the selector, or the card loses
        // its look.
        QVERIFY(card.frame->styleSheet().startsWith(QStringLiteral("QFrame#demo-card{")));
        QVERIFY(card.frame->styleSheet().contains(QStringLiteral("border:1px solid " KCSS_BORDER)));
        QVERIFY(card.frame->styleSheet().contains(QStringLiteral("background:" KCSS_SURFACE)));

        const KSection box = kBoxSection(QStringLiteral("demo-box"), KBoxTone::Danger, &host);
        QVERIFY(box.frame->styleSheet().contains(QStringLiteral("background:" KCSS_DANGER_SOFT)));
        QCOMPARE(kBoxColors(KBoxTone::Danger).text, KRole::kDangerDeep);
        QCOMPARE(kBoxColors(KBoxTone::Accent).fill, KRole::kAccentSoft);

        // A framed box of a screen's own colours: its sheet reaches no child, its border is
        // as wide as asked and drawn in its line colour.
        QFrame *framed = kFramedBox(QStringLiteral("demo-framed"), KRole::kWarningSoft,
                                    KRole::kDanger, 0, &host, 3);
        QCOMPARE(framed->objectName(), QStringLiteral("demo-framed"));
        QVERIFY(framed->styleSheet().startsWith(QStringLiteral("QFrame#demo-framed{")));
        auto *inner = new QFrame(framed);
        inner->setGeometry(20, 20, 20, 20);
        framed->resize(60, 60);
        const QImage picture = framed->grab().toImage();
        // With a border of 3 px, columns 0 to 2 carry the line colour and column 3 is the first of
        // the fill.
        QCOMPARE(picture.pixelColor(1, 30), KRole::kDanger);
        QCOMPARE(picture.pixelColor(3, 30), KRole::kWarningSoft);
        // The child starts at x 20, so a border inherited from the sheet would colour this pixel.
        QCOMPARE(picture.pixelColor(21, 30), KRole::kWarningSoft); // the child has no border

        // The markup in the label must come out as typed, which plain text format ensures, and a
        // value of spaces counts as blank.
        QWidget *row = kFieldRow(QStringLiteral("<b>Code</b>"), QStringLiteral("  "), 0, &host);
        const auto *label = row->findChild<QLabel *>(QStringLiteral("field_label"));
        const auto *value = row->findChild<QLabel *>(QStringLiteral("field_value"));
        QVERIFY(label && value);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>Code</b>"));
        QCOMPARE(value->text(), QStringLiteral("\u2014"));
        QWidget *beside = kFieldRow(QStringLiteral("Site"), QStringLiteral("North"), 90, &host);
        QCOMPARE(beside->findChild<QLabel *>(QStringLiteral("field_label"))->maximumWidth(), 90);
    }

    void loadingBarIsAThinLineAcrossItsPlace()
    {
        KMotion::setFactor(0); // drawn still
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        // The bar starts without a parent; adding it to the column makes it a child of the host,
        // which deletes it.
        KLoading *bar = KLoading::bar(nullptr, 4);
        column->addWidget(bar);
        column->addStretch(1);
        host.resize(300, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(bar->isBar());
        QCOMPARE(bar->objectName(), QStringLiteral("loading_bar"));
        QCOMPARE(bar->height(), 4);
        QCOMPARE(bar->width(), 300);
        // Drawn still: the faint track with the primary segment on it.
        const QImage picture = bar->grab().toImage();
        bool segment = false;
        bool track = false;
        // Row 2 lies inside the 4 px of the bar. The position of the segment is left open: one
        // pixel of the primary colour and one of another are enough to show both parts.
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, 2);
            segment = segment || pixel == KTheme::kPrimary;
            track = track || pixel != KTheme::kPrimary;
        }
        QVERIFY(segment);
        QVERIFY(track);
        QVERIFY(!KLoading(&host).isBar());
    }
};

QTEST_MAIN(TstKitCommon)
#include "tst_kit_common.moc"
