#pragma once

#include <QFile>

#include <limits>

/// A file opened for an upload that, once `fix` is called, never reports more than the size it
/// had then, so bytes written to it later are not sent (a multipart body streams a file part
/// up to its size). UI thread.
class RvCheckedFile final : public QFile {
public:
    using QFile::QFile;
    /// Takes the size the file has now as its largest.
    void fix() { m_cap = QFile::size(); }
    [[nodiscard]] qint64 size() const override { return std::min(QFile::size(), m_cap); }

private:
    qint64 m_cap = std::numeric_limits<qint64>::max();
};
