#include "ui/kit/sections.h"

#include "ui/kit/kit_label.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/roles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace {

KSection section(const QString &objectName, const KBoxColors &colors, QWidget *parent,
                 QMargins padding, int radius, int spacing)
{
    QFrame *frame = kFramedBox(objectName, colors.fill, colors.line, radius, parent);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding);
    column->setSpacing(spacing);
    return {frame, column};
}

} // namespace

QFrame *kFramedBox(const QString &objectName, const QColor &fill, const QColor &line, int radius,
                   QWidget *parent, int lineWidth)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1{background:%2;border:%3px solid %4;border-radius:%5px;}")
            .arg(objectName, fill.name(QColor::HexRgb).toUpper())
            .arg(lineWidth)
            .arg(line.name(QColor::HexRgb).toUpper())
            .arg(radius));
    return frame;
}

KBoxColors kBoxColors(KBoxTone tone)
{
    switch (tone) {
    case KBoxTone::Neutral:
        return {KRole::kSurfaceMuted, KRole::kBorderStrong, KRole::kTextSecondary};
    case KBoxTone::Accent:
        return {KRole::kAccentSoft, KRole::kAccentLine, KRole::kAccentDeep};
    case KBoxTone::Success:
        return {KRole::kSuccessSoft, KTone::kGreen200, KRole::kSuccessDeep};
    case KBoxTone::Warning:
        return {KRole::kWarningSoft, KTone::kAmber200, KRole::kWarningDeep};
    case KBoxTone::Danger:
        return {KRole::kDangerSoft, KRole::kDangerTint, KRole::kDangerDeep};
    case KBoxTone::Info:
        return {KRole::kInfoSoft, KTone::kBlue200, KRole::kInfo};
    case KBoxTone::Attention:
        return {KRole::kAttentionSoft, KTone::kOrange200, KRole::kAttentionDeep};
    }
    return {KRole::kSurfaceMuted, KRole::kBorderStrong, KRole::kTextSecondary};
}

KSection kCardSection(const QString &objectName, QWidget *parent, QMargins padding, int radius,
                      int spacing)
{
    return section(objectName, {KRole::kSurface, KRole::kBorder, KRole::kTextBody}, parent, padding,
                   radius, spacing);
}

KSection kBoxSection(const QString &objectName, KBoxTone tone, QWidget *parent, QMargins padding,
                     int radius, int spacing)
{
    return section(objectName, kBoxColors(tone), parent, padding, radius, spacing);
}

QLabel *kBoxText(const QString &text, KBoxTone tone, QWidget *parent)
{
    auto *label = new KKitLabel(text, kit_type::kSectionsLabelPx, QFont::Medium,
                                kBoxColors(tone).text, parent);
    label->setWordWrap(true);
    return label;
}

QWidget *kFieldRow(const QString &label, const QString &value, int labelWidth, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QBoxLayout *layout = labelWidth > 0 ? static_cast<QBoxLayout *>(new QHBoxLayout(row))
                                        : static_cast<QBoxLayout *>(new QVBoxLayout(row));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(labelWidth > 0 ? KTheme::kSpaceS : 2);
    auto *labelView =
        new KKitLabel(label, kit_type::kSectionsLabelViewPx, QFont::Normal, KRole::kTextMuted, row);
    labelView->setObjectName(QStringLiteral("field_label"));
    labelView->setWordWrap(true);
    if (labelWidth > 0)
        labelView->setFixedWidth(labelWidth);
    const QString shown = value.trimmed().isEmpty() ? QStringLiteral("\u2014") : value;
    auto *valueView =
        new KKitLabel(shown, kit_type::kSectionsValueViewPx, QFont::Normal, KRole::kTextBody, row);
    valueView->setObjectName(QStringLiteral("field_value"));
    valueView->setWordWrap(true);
    layout->addWidget(labelView, 0, Qt::AlignTop);
    layout->addWidget(valueView, 1, Qt::AlignTop);
    return row;
}
