#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One row of a sample table. An empty picture is stored as NULL.
struct SampleEntry {
    QString word;
    QString type;
    QString description;
    QByteArray picture;
};

// The hand-written contents of the small sample tables. The functions that draw pictures
// need a QGuiApplication.
namespace SampleTables {

// t_cografya_turkiye: the 81 provinces with plate code and region.
QList<SampleEntry> provinces();

// t_bilim_element: the 118 elements; the first ten with a tile, the first one of them
// stored with the graphic header.
QList<SampleEntry> elements();

// t_cografya_dunya: countries with capital and continent, some with a flag; one of them
// has a flag and an empty description.
QList<SampleEntry> countries();

// t_genel_hafta: the days of the week, described in plain text rather than RTF.
QList<SampleEntry> weekdays();

// t_tarih_atasozu: Turkish proverbs with their meaning.
QList<SampleEntry> proverbs();

} // namespace SampleTables
