#pragma once

#include <QString>
#include <QStringList>

// The inflected forms of English that no ending rule makes: the irregular verbs (went, ran,
// written), the irregular plurals (children, teeth, criteria, knives) and the irregular degrees
// of comparison (better, worst).
namespace EnglishIrregulars {

// The dictionary forms of which a lower-case word is an irregular form, the commonest first; none
// when it is no irregular form.
QStringList basesOf(const QString& word);

} // namespace EnglishIrregulars
