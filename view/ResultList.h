#pragma once

#include <QAbstractScrollArea>

// The list of the headwords of the result.
class ResultList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ResultList(QWidget* parent = nullptr);
};
