#pragma once

// A picture of the mail service, fetched with the kit's credentials.

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace velmail {

/// A picture the mail service serves at `path` (under the API root) with `query`, fetched
/// through the kit's client (its bearer, the mail service's origin only) and decoded off the UI
/// thread at `cacheWidth` device pixels when given. Shows `fallback` (owned, may be null) while
/// the fetch runs, after a failure, for an empty answer and for bytes that are no picture; a
/// new source keeps the previous picture until the next one has decoded. UI thread.
class AuthImage final : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover };

    AuthImage(QString path, std::optional<kjson::Object> query = std::nullopt,
              Fit fit = Fit::Contain, QWidget *fallback = nullptr, int cacheWidth = 0,
              QWidget *parent = nullptr);

    /// Fetches again when `path` or the text form of `query` differ from the current ones.
    void setSource(const QString &path, const std::optional<kjson::Object> &query);
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    [[nodiscard]] QImage picture() const { return m_picture; }
    [[nodiscard]] QWidget *fallback() const { return m_fallback; }
    [[nodiscard]] QSize sizeHint() const override;

    /// The picture at `path`: fetched with the kit's bearer, decoded at most `width` pixels wide
    /// (0: full size) on the thread pool; a null image for an empty answer or bytes that are no
    /// picture. Fails as `Api::bytes` does.
    static QCoro::Task<QImage> fetch(QString path, std::optional<kjson::Object> query, int width);

Q_SIGNALS:
    /// A fetch ended (with a picture or without one).
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void showFallback();

    QString m_path;
    std::optional<kjson::Object> m_query;
    Fit m_fit;
    QPointer<QWidget> m_fallback;
    int m_cacheWidth;
    QImage m_picture;
    quint64 m_fetch = 0;
};

} // namespace velmail
