/*
 * Turns a ProfilePage into a flat list of widgets, ordered from top to bottom, for the profile
 * tab. ProfileWebBlocks::build() looks at what the page holds and adds the clock and QR card, the
 * info panel and the links in that order, with 12 px spacers before them. The widgets come back
 * without a parent, so the caller has to put them into a layout that takes them over. Nothing is
 * kept between calls: each refill of the tab builds a new set.
 */
#include "screens/profile/profile.h"

#include "screens/attendance/attendance.h"
#include "screens/profile/profile_palette.h"
#include "screens/profile/profile_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panel.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace profile_web_blocks {

// The fixed height and the missing border leave only the background to paint, which gives a line
// of exactly 1 px in the theme's color.
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KTheme::kLine.name()));
    return line;
}

// `key` names the row and, with "-value" added, the figure on its right: "profile-clock-next"
// holds "profile-clock-next-value". An empty note gets no label, so the row stays as low as its
// title.
QWidget *clockRow(const QString &title, const QString &value, const QString &note,
                  const QString &key, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(kPlainLabel(title, row, KTheme::Type::Caption));
    if (!note.isEmpty())
        left->addWidget(kPlainLabel(note, row, KTheme::Type::Caption));
    layout->addLayout(left, 1);
    auto *figure = new KKitLabel(value, profile_type::kWebBlocksFigurePx, QFont::ExtraBold,
                                 profile_palette::kValueInk, row);
    figure->setObjectName(key + QStringLiteral("-value"));
    // Aligned to the top so that the figure stays level with the title when a note makes the left
    // side taller.
    layout->addWidget(figure, 0, Qt::AlignTop);
    return row;
}

// Each half is optional. Dividers stand between neighbours only: none follows the last clock row,
// and the one above the QR part is added only when there is a clock to part it from.
QWidget *clockAndQr(const std::optional<ProfileClock> &clock, const std::optional<ProfileQr> &qr)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (clock) {
        column->addWidget(clockRow(clock->statusTitle, clock->status, clock->statusSub,
                                   QStringLiteral("profile-clock-status"), body));
        column->addWidget(divider(body));
        column->addWidget(clockRow(clock->nextTitle, clock->next, clock->nextSub,
                                   QStringLiteral("profile-clock-next"), body));
        column->addWidget(divider(body));
        // The worked time is text and gets its unit here: "45" is shown as "45 min".
        column->addWidget(clockRow(clock->workedTitle, clock->worked + QStringLiteral(" min"),
                                   clock->workedSub, QStringLiteral("profile-clock-worked"), body));
    }
    // Folds two cases into one, no QR block and a block with an empty payload. A payload that is
    // not empty proves that `qr` is set, so the lines below may dereference it.
    const QString payload = qr ? qr->payload : QString();
    if (!payload.isEmpty()) {
        if (clock)
            column->addWidget(divider(body));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 12, 0, 0);
        row->setSpacing(12);
        row->addStretch(1);
        auto *image = new QLabel(body);
        image->setObjectName(QStringLiteral("profile-qr"));
        image->setFixedSize(132, 132);
        // The image is requested at the label's own 132 px. Change both together: a label does not
        // scale its pixmap by default, so a mismatch would crop the code or leave a margin.
        image->setPixmap(QPixmap::fromImage(kQrImage(payload, 132)));
        image->setAccessibleName(qr->title);
        // Scanners need dark modules on a light ground, so the background is fixed to white and
        // does not follow the theme.
        image->setStyleSheet(QStringLiteral("background: %1;").arg(profile_palette::kWhite.name()));
        row->addWidget(image);
        auto *caption = new QVBoxLayout;
        caption->setSpacing(4);
        caption->addStretch(1);
        caption->addWidget(kPlainLabel(qr->title, body, KTheme::Type::Caption));
        auto *code = new KKitLabel(qr->code, profile_type::kWebBlocksCodePx, QFont::ExtraBold,
                                   profile_palette::kCodeInk, body);
        code->setObjectName(QStringLiteral("profile-qr-code"));
        caption->addWidget(code);
        caption->addStretch(1);
        row->addLayout(caption);
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(8);
        column->addWidget(new KQrScanButton(body), 0, Qt::AlignHCenter);
    }
    auto *card = new KCard(body);
    card->setObjectName(QStringLiteral("profile-clock-card"));
    return card;
}

// Draws one accent card per field, in the page's order. The field's tone colors the accent and the
// label and, much fainter, the background, while the value keeps the common ink.
QWidget *infoPanel(const ProfilePage &page)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString &hint = page.infoHint;
    if (!hint.isEmpty())
        column->addWidget(kPlainLabel(hint, body, KTheme::Type::Caption));
    int index = 0;
    for (const ProfileInfoField &field : page.infoFields) {
        const QColor tone = profile_palette::tone(field.tone);
        auto *inner = new QWidget;
        // Makes a plain widget paint the background that its style sheet sets.
        inner->setAttribute(Qt::WA_StyledBackground);
        inner->setObjectName(QStringLiteral("profile-info-body"));
        QColor tint = tone;
        tint.setAlphaF(0.05f);
        // The selector limits the tint to this widget. Without it the rule would also reach the
        // labels inside, and the translucent color would be laid over itself. HexArgb writes the
        // alpha into the color; the default name() drops it and would give the full tone.
        inner->setStyleSheet(QStringLiteral("QWidget#profile-info-body { background: %1; }")
                                 .arg(tint.name(QColor::HexArgb)));
        auto *lines = new QVBoxLayout(inner);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(3);
        auto *label = new KKitLabel(field.label, profile_type::kWebBlocksFieldLabelPx, QFont::Bold,
                                    tone, inner);
        label->setObjectName(QStringLiteral("profile-info-label"));
        lines->addWidget(label);
        auto *value = new KKitLabel(field.value, profile_type::kWebBlocksFieldPx, QFont::Bold,
                                    profile_palette::kValueInk, inner);
        value->setWordWrap(true);
        lines->addWidget(value);
        auto *accent = new KAccentCard(inner, tone);
        // Counts the fields from zero, so the cards are named "profile-info-0", "profile-info-1"
        // and so on.
        accent->setObjectName(QStringLiteral("profile-info-") + QString::number(index++));
        column->addWidget(accent);
    }
    KPanelParams params;
    params.title = page.infoTitle;
    params.icon = KIcons::named(QStringLiteral("badge"), KTheme::kPrimary);
    params.child = body;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("profile-info"));
    return panel;
}

} // namespace profile_web_blocks

QColor ProfileWebBlocks::toneColor(const QString &tone)
{
    return profile_palette::tone(tone);
}

QList<QWidget *> ProfileWebBlocks::build(const ProfilePage &page)
{
    namespace blocks = profile_web_blocks;
    QList<QWidget *> out;
    // Added whatever the page holds, so the result has at least this one widget and the first
    // block keeps its distance from the rows above.
    auto *gap = new QWidget;
    gap->setFixedHeight(12);
    out.append(gap);

    if (page.clock || page.qr)
        out.append(blocks::clockAndQr(page.clock, page.qr));

    if (!page.infoFields.isEmpty()) {
        auto *space = new QWidget;
        space->setFixedHeight(12);
        out.append(space);
        out.append(blocks::infoPanel(page));
    }

    if (!page.links.isEmpty()) {
        QList<KRecordRowData> rows;
        QHash<QString, QString> targets;
        for (const ProfileLink &link : page.links) {
            const QString &url = link.webUrl;
            // An address that fails the check gets no row at all, so the user never sees a link
            // that cannot be opened.
            if (!kIsTrustedWebUrl(url))
                continue;
            KRecordRowData row;
            // Numbered by the rows kept and not by the links read: if the second of three links is
            // skipped, the others become "profile-link-0" and "profile-link-1".
            row.key = QStringLiteral("profile-link-") + QString::number(rows.size());
            row.leadingIcon = KIcons::of(link.icon, profile_palette::kDefaultTone);
            row.leadingColor = profile_palette::kDefaultTone;
            row.title = link.label;
            row.trailingButton = KIcons::named(QStringLiteral("open_in_new"), KTheme::kMuted);
            row.tappable = true;
            // Has to come before the row is moved into the list, because the move can leave
            // row.key empty.
            targets.insert(row.key, url);
            rows.append(std::move(row));
        }
        auto *space = new QWidget;
        space->setFixedHeight(12);
        out.append(space);
        auto *list = new KRecordList(rows);
        list->setObjectName(QStringLiteral("profile-links"));
        // A tap on the row and a press on its trailing button open the same address. Each handler
        // holds its own copy of `targets`, since the local map is gone once build() returns, and
        // `list` as context ends both with the list.
        QObject::connect(list, &KRecordList::activated, list,
                         [targets](const QString &key) { kOpenWeb(targets.value(key)); });
        QObject::connect(list, &KRecordList::trailingPressed, list,
                         [targets](const QString &key) { kOpenWeb(targets.value(key)); });
        out.append(list);
    }
    return out;
}
