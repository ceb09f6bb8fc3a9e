#pragma once

#include "detection.h"

#include <QDialog>

#include <vector>

class QListWidget;

// Asks which encoding a file is in, when its bytes leave it open: the likely encodings, best
// first and selected, each shown with the file's first telling lines read in it, so that the
// user picks the one that reads as text. 确定 (or a double click) takes the selected one.
class EncodingQuestion : public QDialog
{
    Q_OBJECT

public:
    EncodingQuestion(QWidget &parent, const QString &path, const std::vector<LikelyEncoding> &likely);

    Encoding chosen() const;

private:
    QListWidget *m_list;
    std::vector<Encoding> m_encodings;
};
