#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// A status bar of text panels with fixed widths; the last panel takes the rest of the bar.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    StatusBar(const QList<int>& widths, QWidget* parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<int> m_widths;
    QList<QLabel*> m_panels;
};
