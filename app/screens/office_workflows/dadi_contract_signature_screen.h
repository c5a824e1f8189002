#pragma once

#include "screens/office_workflows/model/dadi_contract_signature_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QString>

class QLineEdit;

/// One contract as a document between the company (甲) and the customer (乙), signed on the
/// screen: the signer types a name, draws on the pad, ticks the agreement and confirms; the
/// server answers with the signed page (signature, signer, time and the digest of what it
/// stored), which prints. Loaded once; every text comes from the page's `labels`. Owned by its
/// navigator page; UI thread.
class DadiContractSignatureScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiContractSignatureScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const DadiContractSignaturePage &page() const { return m_page; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &signature() const { return m_signature; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool agreed() const { return m_agreed; }
    /// The typed name, as typed.
    [[nodiscard]] QString typedName() const;
    /// Whether the sign button may run: signing allowed, ticked, drawn, named and idle.
    [[nodiscard]] bool canConfirm() const;

    /// Asks, then posts the signature; the answer becomes the page.
    QCoro::Task<void> sign();
    /// Prints the signed contract.
    QCoro::Task<void> print();

    void reloadOnTabFocus() override {}

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString l(const char *key) const;
    [[nodiscard]] bool formOpen() const;
    void render();
    void refreshForm();
    QWidget *documentCard();
    void addSignedPart(class QVBoxLayout *column);
    void addSigningForm(class QVBoxLayout *column);

    qint64 m_id;
    DadiContractSignaturePage m_page;
    QString m_name;
    QString m_signature;
    QString m_error;
    bool m_loading = true;
    bool m_busy = false;
    bool m_agreed = false;
    bool m_started = false;
    KScreenFrame m_frame;
    QPointer<QLineEdit> m_nameInput;
    QPointer<QWidget> m_confirm;
    QPointer<QWidget> m_check;
    QPointer<QWidget> m_pad;
};
