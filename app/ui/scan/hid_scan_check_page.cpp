/*
 * Builds a page with the reader's button in the bar, a few hint lines and a list of the latest
 * codes. The scan target's callback puts each delivery at the front of m_received, trims the list
 * and rewrites the label from it, so the label always mirrors the stored list once a code has
 * arrived.
 */
#include "ui/scan/hid_scan_check_page.h"

#include "l10n/scan_texts.h"
#include "ui/kit/panes.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kShownCodes = 20;

QLabel *plainLabel(const QString &text, KTheme::Type role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Set explicitly because QLabel otherwise guesses the format, and a scanned code that looks
    // like markup would be rendered instead of shown as it was read.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    KTheme::setRole(label, role);
    return label;
}

} // namespace

HidScanCheckPage::HidScanCheckPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hid-scan-check"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new KAppBar(hidScanText(QStringLiteral("title")), this);
    bar->addTrailing(new HidScanButton(bar));
    column->addWidget(bar);

    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
    bodyColumn->setSpacing(KTheme::kSpaceM);
    for (const char *key : {"h1", "h3", "h4"})
        bodyColumn->addWidget(plainLabel(QStringLiteral("•  ") + hidScanText(QLatin1String(key)),
                                         KTheme::Type::Body, body));
    bodyColumn->addWidget(
        plainLabel(hidScanText(QStringLiteral("last")), KTheme::Type::TitleSmall, body));
    // The placeholder stays until the first delivery, whose setText() replaces it.
    m_list = plainLabel(hidScanText(QStringLiteral("last_none")), KTheme::Type::Body, body);
    m_list->setObjectName(QStringLiteral("hid-scan-check-list"));
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyColumn->addWidget(m_list);
    bodyColumn->addStretch(1);
    column->addWidget(body, 1);

    HidScanTarget::Options options;
    options.id = QStringLiteral("scan-check");
    // The title is looked up once for each language by name, so the target's labels do not depend
    // on the interface language at the time.
    for (const char *lang : {"pt", "jp", "en"})
        options.labels.insert(QLatin1String(lang),
                              hidScanText(QStringLiteral("title"), QLatin1String(lang)));
    m_target = new HidScanTarget(this, options, [this](const QString &text, const ScanRead &read) {
        // The suffix of the read completes the text key, so each line also tells how the code
        // ended. Repeated codes are not merged, which lets a double delivery show as two lines.
        m_received.prepend(text + QStringLiteral("  ·  ") +
                           hidScanText(QStringLiteral("suffix_") + read.suffix));
        // Newest entries are at the front, so the 21st delivery pushes out the oldest one at the
        // end.
        while (m_received.size() > kShownCodes)
            m_received.removeLast();
        m_list->setText(m_received.join(QLatin1Char('\n')));
    });
}
