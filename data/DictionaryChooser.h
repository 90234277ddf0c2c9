#pragma once

#include <QFrame>
#include <QString>

class ImageList;

// The field that names the chosen dictionary by its catalogue caption.
class DictionaryChooser : public QFrame {
    Q_OBJECT
public:
    explicit DictionaryChooser(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setImages(const ImageList* images);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    const ImageList* m_images = nullptr;
};
