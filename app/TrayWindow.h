#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

// The program's window as the tray icon handles it.
class TrayWindow {
public:
    class Listener {
    public:
        // The user minimised the window.
        virtual void minimised() = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~TrayWindow() = default;

    virtual void setListener(Listener* listener) = 0;
    // Whether minimising is reported to the listener.
    virtual void watchMinimising(bool watch) = 0;
    virtual bool isMinimized() const = 0;
    // The window and its taskbar entry go.
    virtual void hide() = 0;
    // The window comes back, not minimised, active, with the focus on the control that had it.
    virtual void restore() = 0;
    // The window's pop-up menu at the pointer.
    virtual void showMenu() = 0;
};

// A top-level widget and its pop-up menu.
class WidgetTrayWindow : public QObject, public TrayWindow {
public:
    WidgetTrayWindow(QWidget* window, QMenu* menu);

    void setListener(Listener* listener) override { m_listener = listener; }
    void watchMinimising(bool watch) override;
    bool isMinimized() const override;
    void hide() override;
    void restore() override;
    void showMenu() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QMenu* m_menu;
    QPointer<QWidget> m_focus;
    Listener* m_listener = nullptr;
};
