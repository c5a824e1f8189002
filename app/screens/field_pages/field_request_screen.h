#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/field_request_page.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class DadiBadgeReader;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace area::field_pages {

/// The body of a request: `sel`, `kind`, `reason` trimmed, `req_date` and, for a chosen link,
/// `linked_kind` and `linked_id` (a whole number).
[[nodiscard]] kjson::Object frRequestBody(const QString &sel, const QString &kind,
                                          const QString &reason, const QDate &date,
                                          const std::optional<FieldRequestLink> &link);

/// The field requests page (field_request_page.php): a supervisor picks a worker present today
/// from the roster or by badge and files an absence, overtime or paid-leave request on their
/// behalf. The server answers the roster or one person's form (`mode` "person"); a pick or a
/// recognised badge opens a further page of this kind on top, and the roster reloads once it
/// closes. The form's kind, date, reason and link live as long as the page, through reloads.
/// Opened by the route "field_request" with `sel`. Owned by its navigator page; UI thread.
class FieldRequestScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit FieldRequestScreen(QString sel = {}, QString code = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<FieldRequestPage> &page() const { return m_page; }
    [[nodiscard]] bool personMode() const;
    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] QDate requestDate() const { return m_date; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const QList<FieldRequestLink> &linkResults() const { return m_results; }
    [[nodiscard]] const std::optional<FieldRequestLink> &link() const { return m_link; }
    [[nodiscard]] DadiBadgeReader *badgeReader() const { return m_reader; }

    void chooseKind(const QString &kind);
    void setRequestDate(const QDate &date);
    void chooseLink(const FieldRequestLink &item);
    void removeLink();
    /// The badge reader's handler: looks the code up and opens the owner's form.
    QCoro::Task<void> openCode(QString code);
    /// Opens the form of the roster's person `sel` and reloads once it closes.
    QCoro::Task<void> openPerson(QString sel);
    /// Looks up linkable records for `text`; a newer search drops an older one's answer.
    QCoro::Task<void> searchLink(QString text);
    /// Confirms and posts the request, then reloads.
    QCoro::Task<void> send();

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] QString l(const char *key) const;
    [[nodiscard]] QString l(const QString &key) const;
    [[nodiscard]] QWidget *roster();
    [[nodiscard]] QWidget *person();
    [[nodiscard]] QWidget *history() const;
    void showLinkPart();
    void showResults();
    QCoro::Task<void> pickDate();

    std::optional<FieldRequestPage> m_page;
    // The reader, the reason field and the link part (search field and results) belong to the
    // page: each build takes them back before the old content goes, and its mode's content shows
    // the ones it uses.
    DadiBadgeReader *m_reader = nullptr;
    QString m_kind = QStringLiteral("absence");
    QDate m_date;
    QPlainTextEdit *m_reason = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_linkPart = nullptr;
    QWidget *m_resultsBox = nullptr;
    QVBoxLayout *m_resultRows = nullptr;
    QList<FieldRequestLink> m_results;
    std::optional<FieldRequestLink> m_link;
    quint64 m_searchTurn = 0;
    bool m_sending = false;
    QPointer<QPushButton> m_send;
};

} // namespace area::field_pages
