#pragma once

#include <QWidget>

class KPlaceholderPage;

/// The stand-in of a tab page of the mobile shell (home, tasks, reports, more) until its area
/// registers the real screen: the class's placeholder page that counts how often its tab made
/// it reload (shown as "reloads = n"). objectName: the class name. UI thread.
class KTabPlaceholder final : public QWidget {
    Q_OBJECT
public:
    KTabPlaceholder(const QString &className, int tab, QWidget *parent = nullptr);
    [[nodiscard]] int reloads() const { return m_reloads; }

private:
    void reloadOnTabFocus();
    int m_reloads = 0;
    QWidget *m_page = nullptr;
    QString m_className;
};
