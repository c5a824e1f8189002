/*
 * Builds a small form of one text field and two buttons, puts it on the overlay host and hands the
 * typed name back to a coroutine. ask() creates the widget, starts showing it, queues the focus
 * and then waits. The cancel button ends that wait by closing the overlay with no value, and
 * confirm() ends it with a name. Since the OK button and Enter both lead to confirm(), the
 * trimming and the refusal of an empty name sit there.
 */
#include "screens/pages/drive_name_dialog.h"
#include "screens/pages/pages_type.h"

#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace drive_name_dialog {

constexpr int kButtonHeight = 44;

} // namespace drive_name_dialog

DriveNameDialog::DriveNameDialog(const QString &title, const QString &fieldLabel,
                                 const QString &initial, const QString &cancelLabel,
                                 QWidget *parent)
    : QWidget(parent)
{
    using namespace drive_name_dialog;
    setObjectName(QStringLiteral("drive-name-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);

    auto *heading =
        new KKitLabel(title, pages_type::kDriveNameDialogHeadingPx, QFont::DemiBold, KTheme::kText);
    heading->setObjectName(QStringLiteral("drive-name-title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);

    auto *label = new KKitLabel(fieldLabel, pages_type::kDriveNameDialogFieldLabelPx, QFont::Normal,
                                KTheme::kMuted);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    column->addWidget(label);
    m_field = new QLineEdit(initial);
    m_field->setObjectName(QStringLiteral("drive-name-field"));
    m_field->setAccessibleName(fieldLabel);
    m_field->setMinimumWidth(280);
    m_field->setMinimumHeight(kButtonHeight);
    label->setBuddy(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &DriveNameDialog::confirm);
    column->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(cancelLabel);
    cancel->setObjectName(QStringLiteral("drive-name-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    cancel->setMinimumHeight(kButtonHeight);
    connect(cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    buttons->addWidget(cancel);
    // replace() edits in place and title is const, so a copy is changed. A QPushButton takes a
    // single ampersand as a shortcut marker; "Copy & move" has to be passed as "Copy && move" to
    // be drawn as written.
    QString okText = title;
    m_ok = new QPushButton(okText.replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_ok->setObjectName(QStringLiteral("drive-name-ok"));
    m_ok->setMinimumHeight(kButtonHeight);
    m_ok->setStyleSheet(QStringLiteral("QPushButton#drive-name-ok { background: %1; color: %2; "
                                       "min-height: %3px; padding: 0 %4px; }")
                            .arg(KTheme::kPrimary.name(), KTheme::kOnPrimary.name())
                            .arg(kButtonHeight)
                            .arg(KTheme::kSpaceL));
    connect(m_ok, &QPushButton::clicked, this, &DriveNameDialog::confirm);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);
    // Focus given to the dialog as a whole lands in the text field.
    setFocusProxy(m_field);
}

void DriveNameDialog::confirm()
{
    const QString name = m_field->text().trimmed();
    // A text of spaces only is empty after trimming. Returning without closing leaves ask()
    // suspended, and the user can go on typing.
    if (name.isEmpty())
        return;
    KOverlayHost::close(this, QVariant(name));
}

// The texts are taken by value because a coroutine can outlive the caller's temporaries.
QCoro::Task<std::optional<QString>> DriveNameDialog::ask(QWidget *from, QString title,
                                                         QString fieldLabel, QString initial,
                                                         QString cancelLabel)
{
    // Without a widget or a host there is nowhere to ask, and the caller gets the same answer as
    // for a cancel.
    KOverlayHost *host = from ? KOverlayHost::of(from) : nullptr;
    if (!host)
        co_return std::nullopt;
    auto *dialog = new DriveNameDialog(title, fieldLabel, initial, cancelLabel);
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = QStringLiteral("drive-name-surface");
    // The timer below fires on a later turn of the event loop, when the dialog may already be
    // gone. The QPointer turns null in that case.
    QPointer<QLineEdit> field = dialog->field();
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog, options);
    // Focus once the dialog is in place (the host hands focus to the surface on open).
    QTimer::singleShot(0, field, [field] {
        if (field) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
    });
    const std::optional<QVariant> result = co_await std::move(shown);
    // Cancelling closes with no value. A value of another type than string also counts as no
    // answer.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}
